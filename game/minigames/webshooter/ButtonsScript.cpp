/*
 * Fills or drains the gauge each frame as isEnabled says, and lets the gauge decide when the
 * button can be clicked. While it charges, the touch area and the button are held off; a later
 * frame that finds it full switches both on, unless the game is blocked. A click empties the gauge
 * and passes this button's rate to the game, where every charging button reads it.
 */
#include "game/minigames/webshooter/ButtonsScript.h"

#include "game/minigames/webshooter/VRGameScript.h"
#include "platform/core/FrameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"

namespace silkline {

void ButtonsScript::SwitchTouchArea(bool on) {
    if (TouchArea* area = Object().Find<TouchArea>()) area->SetEnabled(on);
}

void ButtonsScript::SwitchButton(bool interactable) {
    if (Button* button = Object().Find<Button>()) button->SetInteractable(interactable);
}

void ButtonsScript::OnStarted() {
    if (Sprite* gauge = Object().Find<Sprite>()) gauge->SetFillAmount(0.0f);
    isEnabled = false;
}

void ButtonsScript::OnClick() {
    if (VRGameScript* game = VRGameScript::Instance.Get()) game->currentRate = maxRate;
    if (Sprite* gauge = Object().Find<Sprite>()) gauge->SetFillAmount(0.0f);
}

void ButtonsScript::ButtonBehavior() {
    Sprite* gauge = Object().Find<Sprite>();
    if (!gauge) return;
    const VRGameScript* game = VRGameScript::Instance.Get();
    const float dt = FrameTime::Delta();
    const float fill = gauge->FillAmount();
    if (isEnabled) {
        if (fill < 1.0f) {
            const float rate = game ? game->currentRate : 1.0f;
            // No charge time means an instant charge: any game time spent charging fills the
            // gauge, instead of dividing by zero or charging backwards.
            const float charge =
                maxTime > 0.0f ? rate * (dt / maxTime) : (rate * dt > 0.0f ? 1.0f : 0.0f);
            // With maxTime 10 and rate 2, a frame of 0.05 s adds 0.01, so the gauge fills in 5 s.
            gauge->SetFillAmount(fill + charge);
            SwitchTouchArea(false);
            SwitchButton(false);
        } else if (!game || !game->isBlocked) {
            // While the game is blocked, both switches stay as they were.
            SwitchTouchArea(true);
            SwitchButton(true);
        }
    } else {
        // The sprite stops the fill at 0.
        SwitchTouchArea(false);
        gauge->SetFillAmount(fill - dt / kDrainSeconds);
    }
}

}  // namespace silkline

/*
 * Derives the ring's alpha afresh each frame from the parent button's two switches, so it keeps no
 * state; either switch off, or missing, hides the ring.
 */
#include "game/minigames/webshooter/ChargedGlow.h"

#include <cmath>

#include "platform/core/FrameTime.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"

namespace silkline {

void ChargedGlow::OnFrame() {
    Sprite* ring = Object().Find<Sprite>();
    SceneObject* button = Object().Parent().Get();
    if (!ring || !button) return;
    const TouchArea* area = button->Find<TouchArea>();
    const Button* control = button->Find<Button>();
    const bool ready = area && area->IsEnabled() && control && control->IsInteractable();
    // Swings between 0.2 and 1, one pulse in 0.625 s at rate 1.6, and keeps going at time scale 0.
    const float pulse =
        0.6f + 0.4f * static_cast<float>(std::sin(FrameTime::UnscaledElapsed() * 2.0 * kPi * rate));
    ring->SetAlpha(ready ? pulse : 0.0f);
}

}  // namespace silkline

/*
 * Turns button presses into web shots and runs two timers on scaled time. Opening a level supplies
 * currentShoot, the spawner that Fire needs; while it is empty, nothing is fired. A super shot
 * swaps that spawner's template, raises the points per shot and switches the super buttons off,
 * until TimerSuperShoot puts the defaults back. OnFrame writes the score to the label before it
 * steps both timers.
 */
#include "game/minigames/webshooter/VRGameScript.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/economy/RewardedVideoController.h"
#include "game/minigames/webshooter/ButtonsScript.h"
#include "game/minigames/webshooter/WebShoot.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/core/FrameTime.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/ui/SpriteAnimation.h"

namespace silkline {

void VRGameScript::OnCreated() {
    Instance = Ref<VRGameScript>(this);
    Current = Ref<LevelGame>(this);
    DeviceScreen::Current().SetSleepTimeout(DeviceScreen::kNeverSleep);
}

void VRGameScript::OnStarted() {
    isBlocked = false;
}

void VRGameScript::OnFrame() {
    // Fractions stay in currentScore and are dropped only for display: two lightning shots from 0
    // make 2.5 and show 2.
    if (Label* label = scorelabel.Get())
        label->SetText(std::to_string(static_cast<int64_t>(std::trunc(currentScore))));
    Timer();
    TimerSuperShoot();
}

void VRGameScript::Open(int32_t levelIndex) {
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= levels.size()) return;
    itemIndex = levelIndex;
    // The game runs again even when the level's slot is empty; only the steps that need the
    // level are skipped, and nothing fires into a level that was opened before.
    FrameTime::SetScale(1.0f);
    activeLevel = levels[static_cast<size_t>(levelIndex)];
    SceneObject* level = activeLevel.Get();
    if (level) level->Show();
    // The qualified name is needed, since inside this class a plain WebShoot names the method.
    currentShoot = Ref<silkline::WebShoot>(level ? level->Find<silkline::WebShoot>() : nullptr);
}

void VRGameScript::PressButton() {
    isClick = true;
    timer = 0.0f;
}

void VRGameScript::DefaultWebShoot() {
    // Only a shot that was fired scores and pays.
    if (!Fire(0)) return;
    // multipl scales the score alone; the currency below grows by 1 even during a super shot.
    currentScore += multipl;
    if (RewardedVideoController* economy = RewardedVideoController::Instance.Get()) {
        // Held at the top of the range, as AddCurrency holds it: a wrapped balance would turn
        // the richest player into the poorest.
        if (economy->currency < std::numeric_limits<int32_t>::max()) economy->currency += 1;
        economy->SaveCurrency();
        economy->UpdateCurrencyUI();
    }
}

void VRGameScript::WebShoot(int32_t indexShoot) {
    Fire(indexShoot);
}

// indexShoot picks only the sound; the web itself comes from the spawner's current template. An
// index past itemSound refuses the shot, while an empty slot within it merely leaves that sound
// out.
bool VRGameScript::Fire(int32_t indexShoot) {
    if (indexShoot < 0 || static_cast<size_t>(indexShoot) >= itemSound.size()) return false;
    silkline::WebShoot* shooter = currentShoot.Get();
    // Checked before any sound plays, so a refused shot is silent.
    if (!shooter) return false;
    if (SoundPlayer* player = SoundPlayer::Instance.Get()) {
        if (const Ref<AudioClip>& sound = itemSound[static_cast<size_t>(indexShoot)])
            player->PlaySound(sound);
        player->PlaySound(webScreenSound);
    }
    shooter->Shoot();
    return true;
}

void VRGameScript::LightingWebShoot() {
    StartSuperShot(kLightning);
}

void VRGameScript::AcidWebShoot() {
    StartSuperShot(kAcid);
}

void VRGameScript::FireWebShoot() {
    StartSuperShot(kFire);
}

// Values are assigned, not stacked: a start while another super shot runs replaces its points and
// counts maxSuperTime from zero again.
void VRGameScript::StartSuperShot(const SuperShot& kind) {
    for (const Ref<ButtonsScript>& button : superButtons) {
        if (!button) continue;
        button->SwitchButton(false);
        button->SwitchTouchArea(false);
    }
    if (silkline::WebShoot* shooter = currentShoot.Get())
        shooter->bulletTemplate = TemplateAt(kind.webTemplate);
    superTimer = 0.0f;
    multipl = kind.pointsPerShot;
    superSound = kind.loopSound < itemSound.size() ? itemSound[kind.loopSound] : Ref<AudioClip>();
    if (SoundPlayer* player = SoundPlayer::Instance.Get())
        player->PlayLoopSound(superSound, 0.0f, "");
    EnabledScreen(kind.screenAnimation);
    isSuper = true;
    isBlocked = true;
}

// This class never clears isClick, so after the first press this runs every frame. Presses 0.4 s
// apart keep the buttons enabled; a full second after the last one they are disabled until the
// next press.
void VRGameScript::Timer() {
    if (!isClick) return;
    timer += FrameTime::Delta();
    const bool open = timer < 1.0f;
    for (const Ref<ButtonsScript>& button : superButtons) {
        if (button) button->isEnabled = open;
    }
}

void VRGameScript::TimerSuperShoot() {
    if (!isSuper) return;
    superTimer += FrameTime::Delta();
    // Everything below runs once per super shot, since isSuper is cleared at the end. It must undo
    // each change StartSuperShot made: template, screen, loop, block, buttons and points.
    if (superTimer < maxSuperTime) return;
    if (silkline::WebShoot* shooter = currentShoot.Get()) shooter->bulletTemplate = TemplateAt(0);
    DisabledScreen();
    if (SoundPlayer* player = SoundPlayer::Instance.Get()) player->StopLoopSound("");
    isBlocked = false;
    // Every button comes back clickable; the gauge step takes back those that are not full in
    // the next frame.
    for (const Ref<ButtonsScript>& button : superButtons) {
        if (!button) continue;
        button->SwitchButton(true);
        button->SwitchTouchArea(true);
    }
    currentRate = 1.0f;
    multipl = 1.0f;
    isSuper = false;
}

void VRGameScript::EnabledScreen(int32_t screenIndex) {
    if (screenIndex < 0 || static_cast<size_t>(screenIndex) >= objectsForScreenAnim.size()) return;
    SceneObject* screen = objectsForScreenAnim[static_cast<size_t>(screenIndex)].Get();
    if (!screen) return;
    // Hiding all screens first leaves one animation up at a time. DisabledScreen also empties
    // screenAnim, so the new one must be stored after this call.
    DisabledScreen();
    screenAnim = Ref<SceneObject>(screen);
    if (SpriteAnimation* animation = screen->FindInChildren<SpriteAnimation>(true))
        animation->Reset();
    screen->Show();
}

void VRGameScript::DisabledScreen() {
    screenAnim.Reset();
    for (const Ref<SceneObject>& screen : objectsForScreenAnim) {
        if (SceneObject* object = screen.Get()) object->Hide();
    }
}

// An index past the list gives an empty template instead of reading out of bounds.
Template VRGameScript::TemplateAt(size_t index) const {
    return index < templatesForWebShoot.size() ? templatesForWebShoot[index] : Template();
}

}  // namespace silkline

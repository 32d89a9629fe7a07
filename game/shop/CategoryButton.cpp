/*
 * One static event ties the buttons together: ShowSubmenu raises it, and every button subscribed
 * at that moment answers with CloseSubmenu. Closing runs as a named routine, so that opening again
 * or resetting can stop it by name before it hides the submenu. The active flag falls only when
 * that routine ends, so a press during the slide asks for another close, not for an open.
 */
#include "game/shop/CategoryButton.h"

namespace silkline {

namespace {

constexpr const char* kCloseSequence = "CloseSubmenu";

}  // namespace

void CategoryButton::OnCreated() {
    if (!icon) icon = Ref<Sprite>(Object().Find<Sprite>());
}

void CategoryButton::OnEnabled() {
    OnSubmenuOpen.Subscribe(this, &CategoryButton::CloseSubmenu);
}

void CategoryButton::OnDisabled() {
    OnSubmenuOpen.Unsubscribe(this, &CategoryButton::CloseSubmenu);
}

void CategoryButton::OnStarted() {
    // Starts closed, whatever state the scene gave the submenu.
    ResetSubmenu();
}

void CategoryButton::OnPress(bool down) {
    if (down) ChangeSubmenuState();
}

void CategoryButton::ChangeSubmenuState() {
    if (active) {
        CloseSubmenu();
    } else {
        ShowSubmenu();
    }
}

void CategoryButton::ShowSubmenu() {
    // Out of the list while it tells the others, so that it does not close itself.
    OnSubmenuOpen.Unsubscribe(this, &CategoryButton::CloseSubmenu);
    OnSubmenuOpen.Raise();
    StopCloseSequences();
    active = true;
    if (SceneObject* menu = subitems.Get()) menu->Show();
    if (PositionTween* slide = tween.Get()) slide->PlayForward();
    // Back in the list, so that the next submenu opened elsewhere closes this one.
    OnSubmenuOpen.Subscribe(this, &CategoryButton::CloseSubmenu);
}

void CategoryButton::CloseSubmenu() {
    if (!active) return;
    StartRoutine(kCloseSequence, CloseSequence());
}

Routine CategoryButton::CloseSequence() {
    OnSubmenuClose.Raise();
    // Without a tween the wait is 0 seconds and the submenu goes without a slide.
    double duration = 0.0;
    if (PositionTween* slide = tween.Get()) {
        slide->PlayReverse();
        duration = slide->Duration();
    }
    co_await WaitRealSeconds(duration);
    active = false;
    if (SceneObject* menu = subitems.Get()) menu->Hide();
}

void CategoryButton::ResetSubmenu() {
    StopCloseSequences();
    active = false;
    if (PositionTween* slide = tween.Get()) slide->ResetToBeginning();
    if (SceneObject* menu = subitems.Get()) menu->Hide();
}

void CategoryButton::SetIcon(const std::string& newIcon) {
    // An empty name keeps the present image.
    if (newIcon.empty()) return;
    if (Sprite* sprite = icon.Get()) sprite->SetImage(newIcon);
}

void CategoryButton::StopCloseSequences() {
    StopRoutine(kCloseSequence);
}

}  // namespace silkline

/*
 * Gates presses and clicks on the interactable flag; a release always clears the held state.
 */
#include "platform/ui/Button.h"

namespace silkline {

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!interactable) pressed_ = false;
}

void Button::OnPress(bool down) {
    pressed_ = down && interactable;
}

void Button::OnClick() {
    if (interactable) onClick.Raise();
}

}  // namespace silkline

/*
 * Forwards pointer notifications as events, updating the hover flag first so that subscribers
 * already see the new state.
 */
#include "platform/ui/PointerEvents.h"

namespace silkline {

void PointerEvents::OnPointerEnter() {
    hovered_ = true;
    onEnter.Raise();
}

void PointerEvents::OnPointerExit() {
    hovered_ = false;
    onExit.Raise();
}

void PointerEvents::OnPress(bool down) {
    if (down) {
        onDown.Raise();
    } else {
        onUp.Raise();
    }
}

}  // namespace silkline

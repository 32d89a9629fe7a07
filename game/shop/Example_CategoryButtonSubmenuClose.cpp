/*
 * Subscribes to the static close event on enable and unsubscribes on disable, so a disabled
 * component logs nothing; the event has no arguments, so the line cannot tell which submenu is
 * closing.
 */
#include "game/shop/Example_CategoryButtonSubmenuClose.h"

#include "game/shop/CategoryButton.h"
#include "platform/core/Log.h"

namespace silkline {

void Example_CategoryButtonSubmenuClose::OnEnabled() {
    CategoryButton::OnSubmenuClose.Subscribe(this,
                                             &Example_CategoryButtonSubmenuClose::OnSubmenuClose);
}

void Example_CategoryButtonSubmenuClose::OnDisabled() {
    CategoryButton::OnSubmenuClose.Unsubscribe(this,
                                               &Example_CategoryButtonSubmenuClose::OnSubmenuClose);
}

void Example_CategoryButtonSubmenuClose::OnSubmenuClose() {
    Log::Info("Category Submenu Close!");
}

}  // namespace silkline

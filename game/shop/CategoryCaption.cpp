/*
 * Finds the button's index among the screen's category buttons and takes the name at the same
 * index in upgradeList, so both lists must keep one order. Without a match the label keeps its
 * text.
 */
#include "game/shop/CategoryCaption.h"

#include "game/shop/ShopCore.h"
#include "game/shop/ShopUIController.h"

namespace silkline {

void CategoryCaption::OnStarted() {
    const ShopUIController* screen = ShopUIController::Instance.Get();
    const ShopCore* core = ShopCore::Instance.Get();
    Label* text = label.Get();
    if (!screen || !core || !text || !button) return;
    const auto& buttons = screen->categoryButtons;
    for (size_t c = 0; c < buttons.size() && c < core->upgradeList.size(); ++c) {
        if (buttons[c] == button) {
            text->SetText(core->upgradeList[c].name);
            return;
        }
    }
}

}  // namespace silkline

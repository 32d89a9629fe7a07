/*
 * Answers a tap from the category's lvl, which serves as the zero-based index of the level to buy
 * first. With lvl 1 the toast names level 2 and the price on levels[1] flashes.
 */
#include "game/shop/LevelOutOfReach.h"

#include "game/shop/ShopItem.h"
#include "game/shop/ShopUIController.h"
#include "game/shop/Upgrade.h"

namespace silkline {

std::string LevelOutOfReach::Text(const std::string& category, int32_t nextLevel) {
    // Widened to 64 bits before the addition, so that the largest int32_t does not overflow.
    return "Buy " + category + " level " + std::to_string(int64_t{nextLevel} + 1) + " first";
}

void LevelOutOfReach::Tapped() {
    UpgradeButton* level = button.Get();
    ShopItem* item = level ? level->shopItem.Get() : nullptr;
    const Upgrade* category = item ? item->GetUpgradeByIndex(level->itemCategoryIndex) : nullptr;
    if (!category) return;
    if (Flash* flash = padlock.Get()) flash->Start();
    if (Toast* line = toast.Get()) line->Show(Text(category->name, category->lvl));
    // The price of the level to buy first flashes too, where the player is to tap.
    const ShopUIController* screen = ShopUIController::Instance.Get();
    // A negative index becomes a huge size_t and fails the range check below.
    const size_t c = static_cast<size_t>(level->itemCategoryIndex);
    if (!screen || c >= screen->upgradeButtons.size() || category->lvl < 0) return;
    const auto& levels = screen->upgradeButtons[c].upgradeButtons;
    const size_t next = static_cast<size_t>(category->lvl);
    // Once every level is bought, lvl equals the list's size and no price flashes.
    const UpgradeButton* first = next < levels.size() ? levels[next].Get() : nullptr;
    const Label* price = first ? first->priceLabel.Get() : nullptr;
    if (Flash* flash = price ? price->Object().Find<Flash>() : nullptr) flash->Start();
}

}  // namespace silkline

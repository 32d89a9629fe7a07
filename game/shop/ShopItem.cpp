/*
 * Answers questions about one shop item's upgrades by category index and passes level changes on
 * to the right Upgrade. Each public call but Init and GetResultIndexes goes through Category,
 * which checks the index; the callers turn its nullptr into a neutral answer or do nothing. Init
 * must have filled itemUpgrades first, or each category index is rejected.
 */
#include "game/shop/ShopItem.h"

#include <string>
#include <utility>

#include "game/economy/LockItem.h"
#include "platform/core/Log.h"

namespace silkline {

namespace {

constexpr int32_t kFreeItemIndex = -1;

}  // namespace

int32_t ShopItem::ItemIndex() const {
    const LockItem* lock = item.Get();
    return lock ? lock->itemIndex : kFreeItemIndex;
}

const Upgrade* ShopItem::Category(int32_t categoryIndex) const {
    if (categoryIndex >= 0 && static_cast<size_t>(categoryIndex) < itemUpgrades.size()) {
        return &itemUpgrades[static_cast<size_t>(categoryIndex)];
    }
    Log::Error("Shop item " + std::to_string(ItemIndex()) + " has no upgrade category " +
               std::to_string(categoryIndex));
    return nullptr;
}

Upgrade* ShopItem::Category(int32_t categoryIndex) {
    // Reuses the const lookup, so the range check and the error line exist once; the cast is sound
    // because this overload runs only on a non-const item.
    return const_cast<Upgrade*>(std::as_const(*this).Category(categoryIndex));
}

void ShopItem::Init(const std::vector<Upgrade>& upgradeList) {
    const int32_t index = ItemIndex();
    for (const Upgrade& upgradeTemplate : upgradeList) {
        // Levels are changed on the copy, so shop items do not share them and the templates keep
        // theirs.
        Upgrade copy = upgradeTemplate.Clone();
        copy.Init(index);
        // Growing the list can move its elements, so a pointer got from Category must not be kept
        // across Init.
        itemUpgrades.push_back(std::move(copy));
    }
}

UpgradeLvlUpType ShopItem::GetLvlUpTypeByIndex(int32_t categoryIndex) const {
    const Upgrade* upgrade = Category(categoryIndex);
    return upgrade ? upgrade->lvlUpType : UpgradeLvlUpType::IncrementLvl;
}

UpgradeIcons ShopItem::GetUpgradeIconByIndex(int32_t categoryIndex, int32_t upgradeLvl) const {
    const Upgrade* upgrade = Category(categoryIndex);
    if (!upgrade) return {};
    const auto& icons = upgrade->upgradeIcons;
    // The null test must come first, as size() is read through icons; with 3 entries, levels 0 to
    // 2 pass and 3 is refused.
    if (!icons || upgradeLvl < 0 || static_cast<size_t>(upgradeLvl) >= icons->size()) {
        Log::Error("Upgrade " + upgrade->name + " of shop item " + std::to_string(ItemIndex()) +
                   " has no icons for level " + std::to_string(upgradeLvl));
        return {};
    }
    return (*icons)[static_cast<size_t>(upgradeLvl)];
}

Upgrade* ShopItem::GetUpgradeByIndex(int32_t categoryIndex) {
    return Category(categoryIndex);
}

UpgradeButtonStatus ShopItem::UpgradeLvlStatusByIndex(int32_t categoryIndex,
                                                      int32_t upgradeLvl) const {
    const Upgrade* upgrade = Category(categoryIndex);
    return upgrade ? upgrade->UpgradeLvlStatus(upgradeLvl) : UpgradeButtonStatus::Locked;
}

void ShopItem::UpgradeByIndex(int32_t categoryIndex) {
    if (Upgrade* upgrade = Category(categoryIndex)) upgrade->LvlUp();
}

void ShopItem::DowngradeByIndex(int32_t categoryIndex) {
    if (Upgrade* upgrade = Category(categoryIndex)) upgrade->LvlDown();
}

void ShopItem::SetUpgradeLvlByIndex(int32_t categoryIndex, int32_t newLvl) {
    if (Upgrade* upgrade = Category(categoryIndex)) upgrade->SetLvl(newLvl);
}

int32_t ShopItem::GetUpgradeLvlPriceByIndex(int32_t categoryIndex, int32_t upgradeLvl) const {
    const Upgrade* upgrade = Category(categoryIndex);
    return upgrade ? upgrade->GetCurrentPrice(upgradeLvl) : 0;
}

std::vector<int32_t> ShopItem::GetResultIndexes() const {
    std::vector<int32_t> result;
    result.reserve(itemUpgrades.size() + 1);
    // Item 2 with category levels 1, 0 and 3 gives {2, 1, 0, 3}, so a category's level is at its
    // index plus 1.
    result.push_back(ItemIndex());
    for (const Upgrade& upgrade : itemUpgrades)
        result.push_back(upgrade.lvl);
    return result;
}

}  // namespace silkline

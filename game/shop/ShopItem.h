#pragma once

#include <cstdint>
#include <vector>

#include "game/shop/Upgrade.h"
#include "game/shop/UpgradeButtonStatus.h"
#include "game/shop/UpgradeIcons.h"
#include "game/shop/UpgradeLvlUpType.h"
#include "platform/core/Ref.h"
#include "platform/core/Trackable.h"

namespace silkline {

class LockItem;

// One item of the shop's carousel with its live upgrade categories. Its lockable item decides
// whether the player owns it, and its index is part of every level's settings key.
//
// Every operation that takes a category index checks it: a bad one writes an error line and gives
// a neutral answer (Locked, price 0, no icon, no upgrade) instead of reading past the list.
// Upgrade buttons keep a Ref to the shop item they show, so it is trackable.
struct ShopItem : public Trackable {
    // Empty for an item that is free: its levels are kept under the index -1, which no
    // lockable item of the registry carries.
    Ref<LockItem> item;
    // One copy per template, in template order: the position is the category index.
    std::vector<Upgrade> itemUpgrades;

    // Appends a live copy of every template, behind any copies already there.
    void Init(const std::vector<Upgrade>& upgradeList);
    UpgradeLvlUpType GetLvlUpTypeByIndex(int32_t categoryIndex) const;
    // The pictures of one level, or none for a bad category or a level without an entry.
    UpgradeIcons GetUpgradeIconByIndex(int32_t categoryIndex, int32_t upgradeLvl) const;
    // The live copy, or nullptr; the pointer is for this call only.
    Upgrade* GetUpgradeByIndex(int32_t categoryIndex);
    UpgradeButtonStatus UpgradeLvlStatusByIndex(int32_t categoryIndex, int32_t upgradeLvl) const;
    void UpgradeByIndex(int32_t categoryIndex);
    void DowngradeByIndex(int32_t categoryIndex);
    void SetUpgradeLvlByIndex(int32_t categoryIndex, int32_t newLvl);
    // -1 stands for the category's current level.
    int32_t GetUpgradeLvlPriceByIndex(int32_t categoryIndex, int32_t upgradeLvl) const;
    // The item's index, then the level of every category in category order.
    std::vector<int32_t> GetResultIndexes() const;

private:
    int32_t ItemIndex() const;
    // The copy at `categoryIndex`, or nullptr after one error line that names the index.
    const Upgrade* Category(int32_t categoryIndex) const;
    Upgrade* Category(int32_t categoryIndex);
};

}  // namespace silkline

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shop/UpgradeButtonStatus.h"
#include "game/shop/UpgradeIcons.h"
#include "game/shop/UpgradeLvlUpType.h"

namespace silkline {

// One upgrade category. The designer's templates on the catalogue are Upgrades, and so is every
// shop item's live copy of them: the copy keeps the category's level in the settings store under
// `prefKey` and writes every change at once.
struct Upgrade {
    UpgradeLvlUpType lvlUpType = UpgradeLvlUpType::IncrementLvl;
    // Part of the settings key, so it must be unique among the categories.
    std::string name = "Upgrade";
    // The category button's image; only the template carries it.
    std::string categoryIcon;
    // IncrementLvl: the number of levels bought (the next one to buy). CustomLvl: the selected
    // level.
    int32_t lvl = 0;
    // Also the level of a category that was never stored.
    int32_t minLvl = 0;
    // The number of levels (one button each), and the highest value `lvl` can be set to.
    int32_t maxLvl = 5;
    int32_t basicUpgradePrice = 200;
    // The price of level `lvl`.
    int32_t currentUpgradePrice = 0;
    // One entry per level; shared between a template and its copies, never duplicated.
    std::shared_ptr<std::vector<UpgradeIcons>> upgradeIcons;
    int32_t shopItemIndex = 0;
    std::string prefKey = "test";

    // Makes a copy live for the shop item with this index: its key, its stored level, its price.
    void Init(int32_t shopItemIndex);
    // The price of level `index`; -1 is the current level.
    int32_t GetCurrentPrice(int32_t index) const;
    // The three level changes clamp into minLvl..maxLvl, then store and save, even when the
    // level stays where it was.
    void SetLvl(int32_t newLvl);
    void LvlUp();
    void LvlDown();
    // Below `lvl` Bought, at it AvailableForBuy, above it (or -1) Locked.
    UpgradeButtonStatus UpgradeLvlStatus(int32_t value) const;
    // A fresh copy of a template: its levels, prices, icons and kind, nothing of its identity.
    Upgrade Clone() const;

    // basicUpgradePrice x (1 + (level + 1)^2), held within the 32-bit range: a designer's large
    // base price or level count must give the highest price, never a wrapped (negative) one.
    static int32_t PriceOfLevel(int32_t basicUpgradePrice, int32_t level);

private:
    void UpdateCurrentPrice();
    void SaveLvl() const;
    void LoadLvl();
    // Clamps and persists; the shared part of the three level changes.
    void ChangeLvl(int64_t candidate);
};

}  // namespace silkline

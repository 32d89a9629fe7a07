/*
 * Keeps a category's level and its price in step and stores the level under a key built from the
 * shop item index and the category name. Init must come before any level change: it builds the
 * key, reads the stored level with it, then derives the price from that level. Later changes pass
 * through one clamp, save and reprice path.
 */
#include "game/shop/Upgrade.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

namespace {

constexpr int64_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

}  // namespace

// A base of 200 gives 200 x (1 + 1) = 400 for level 0 and 200 x (1 + 9) = 2000 for level 2.
int32_t Upgrade::PriceOfLevel(int32_t basicUpgradePrice, int32_t level) {
    const int64_t n = int64_t{level} + 1;
    // At most 2^62 + 1, so it fits; only the product with the base can leave 64 bits.
    const int64_t factor = 1 + n * n;
    const int64_t base = basicUpgradePrice;
    if (base == 0) return 0;
    // Past this point any non-zero whole base leaves the 32-bit range, so the limit is returned
    // without multiplying. Below it both operands fit 32 bits and their product fits 64. The
    // branch starts at level 46340, where n is 46341.
    if (factor > kMaxInt)
        return base > 0 ? static_cast<int32_t>(kMaxInt) : static_cast<int32_t>(kMinInt);
    return static_cast<int32_t>(std::clamp(base * factor, kMinInt, kMaxInt));
}

void Upgrade::Init(int32_t newShopItemIndex) {
    shopItemIndex = newShopItemIndex;
    prefKey = "ShopItem" + std::to_string(shopItemIndex) + "_" + name + "_LVL";
    // An inverted range would break the clamp in ChangeLvl, so it becomes one level wide: minLvl 3
    // with maxLvl 1 gives maxLvl 4. The 64-bit sum keeps minLvl + 1 from overflowing.
    if (maxLvl < minLvl) maxLvl = static_cast<int32_t>(std::min(int64_t{minLvl} + 1, kMaxInt));
    LoadLvl();
    UpdateCurrentPrice();
    const size_t icons = upgradeIcons ? upgradeIcons->size() : 0;
    if (static_cast<int64_t>(icons) < int64_t{maxLvl}) {
        Log::Error("UpgradeIcons array length must be equal to maxLvl value.\nUpgrade " + name +
                   " in ShopCore script");
    }
}

int32_t Upgrade::GetCurrentPrice(int32_t index) const {
    return index == -1 ? currentUpgradePrice : PriceOfLevel(basicUpgradePrice, index);
}

void Upgrade::SetLvl(int32_t newLvl) {
    ChangeLvl(newLvl);
}

void Upgrade::LvlUp() {
    // Widened before adding, so a level at the 32-bit limit reaches the clamp without overflowing.
    ChangeLvl(int64_t{lvl} + 1);
}

void Upgrade::LvlDown() {
    ChangeLvl(int64_t{lvl} - 1);
}

void Upgrade::ChangeLvl(int64_t candidate) {
    if (candidate < minLvl) {
        candidate = minLvl;
    } else if (candidate > maxLvl) {
        candidate = maxLvl;
    }
    lvl = static_cast<int32_t>(candidate);
    SaveLvl();
    UpdateCurrentPrice();
}

UpgradeButtonStatus Upgrade::UpgradeLvlStatus(int32_t value) const {
    if (value == -1) return UpgradeButtonStatus::Locked;
    if (value < lvl) return UpgradeButtonStatus::Bought;
    if (value == lvl) return UpgradeButtonStatus::AvailableForBuy;
    return UpgradeButtonStatus::Locked;
}

// The key, shop item index, current price and category icon keep their defaults, so the copy needs
// Init before its level is changed.
Upgrade Upgrade::Clone() const {
    Upgrade copy;
    copy.name = name;
    copy.lvl = lvl;
    copy.minLvl = minLvl;
    copy.maxLvl = maxLvl;
    copy.basicUpgradePrice = basicUpgradePrice;
    copy.upgradeIcons = upgradeIcons;
    copy.lvlUpType = lvlUpType;
    return copy;
}

void Upgrade::UpdateCurrentPrice() {
    currentUpgradePrice = PriceOfLevel(basicUpgradePrice, lvl);
}

void Upgrade::SaveLvl() const {
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(prefKey, lvl);
    store.Save();
}

void Upgrade::LoadLvl() {
    // As stored, even outside minLvl..maxLvl: the next change brings it back into range.
    lvl = SettingsStore::Current().GetInt(prefKey, minLvl);
}

}  // namespace silkline

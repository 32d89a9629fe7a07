/*
 * Spends the balance in the shop step by step, checking after each purchase that it took effect.
 * PlayShop finds the shop and the economy, bundles them in a Visit and passes that to the helpers
 * in a fixed order: free reward, item, levels, colour. Each purchase follows one pattern: compare
 * the price with the balance, tap the control, confirm the lock dialog, then read the item's state
 * to see whether it changed. A failed purchase closes the dialog, and the visit still ends with a
 * report of the levels and a tap on the way back.
 */
#include "app/autoplay/ShopAutoplay.h"

#include <optional>
#include <string>

#include "game/economy/RewardedVideoController.h"
#include "game/economy/TimeBasedItem.h"
#include "game/shop/CategoryButton.h"
#include "game/shop/ShopCore.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopUIController.h"
#include "game/shop/UpgradeButton.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shop/ShopContent.h"

namespace silkline {

namespace {

constexpr size_t kLevelsToBuy = 2;
// Longer than a submenu's slide.
constexpr double kSlideSeconds = 0.4;

// What the visit works with, looked up once.
struct Visit {
    // These refer to what PlayShop holds, so a Visit must not outlive that call. PlayShop checks
    // the controller and the screen before it builds one, and the accessors below rely on that.
    AutoplayDriver& driver;
    const ShopContent& shop;
    const EconomyContent& economy;

    RewardedVideoController& Controller() const { return *economy.controller; }
    ShopUIController& Screen() const { return *shop.screen; }
    std::string Balance() const { return std::to_string(Controller().currency); }
    void Say(const std::string& line) const { driver.Say("Shop: " + line); }

    // A null or hidden control gives false and is not tapped, which lets callers chain steps with
    // || and stop at the first that fails.
    bool Tap(const Ref<SceneObject>& control) const {
        if (!control || !control->IsShown()) return false;
        driver.Tap(*control);
        return true;
    }
    // Confirms the shop lock dialog, which the last tap should have opened.
    bool Confirm() const {
        if (!economy.shopLockDialog || !economy.shopLockDialog->IsShown()) return false;
        return Tap(economy.shopLockYes);
    }
    // Does nothing when no dialog is up, so failure paths can call it without knowing how far the
    // purchase got.
    void Cancel() const {
        if (economy.shopLockDialog && economy.shopLockDialog->IsShown()) Tap(economy.shopLockClose);
    }
};

void CollectFreeReward(const Visit& visit) {
    const EconomyContent::RewardButton& free = visit.economy.freeReward;
    if (!free.item || !free.item->available) return;
    const std::string before = visit.Balance();
    if (!visit.Tap(free.control) || !visit.Tap(visit.economy.rewardYes)) return;
    visit.Say("collected the free reward first, balance " + before + " -> " + visit.Balance());
}

// The first carousel item with a lock: the one the visit buys, and then upgrades.
const ShopContent::Item* ItemForSale(const ShopContent& shop) {
    for (const ShopContent::Item& item : shop.items) {
        if (item.lock && item.lockControl) return &item;
    }
    return nullptr;
}

void ShowItem(const Visit& visit, size_t index) {
    // Checks before each tap and taps at most once per item, so an index that is never reached
    // cannot loop forever.
    for (size_t i = 0; i < visit.shop.items.size(); ++i) {
        if (visit.Screen().levelIndex == static_cast<int32_t>(index)) return;
        visit.Tap(visit.shop.right);
    }
}

// Incrementing upgrades show level and maximum, the others the level in use, for example "Grip
// 2/5, Colour 1 in use".
std::string Levels(const ShopItem& item) {
    std::string text;
    for (const Upgrade& upgrade : item.itemUpgrades) {
        if (!text.empty()) text += ", ";
        text += upgrade.name + " " + std::to_string(upgrade.lvl);
        if (upgrade.lvlUpType == UpgradeLvlUpType::IncrementLvl)
            text += "/" + std::to_string(upgrade.maxLvl);
        else
            text += " in use";
    }
    return text;
}

bool BuyItem(const Visit& visit, const ShopContent::Item& item, const ShopItem& shopItem) {
    // An owned item counts as success, so a later run goes on to buy levels for it.
    if (item.lock->available) {
        visit.Say(item.name + " is owned since an earlier run, with " + Levels(shopItem));
        return true;
    }
    const int32_t price = item.lock->price;
    if (price > visit.Controller().currency) {
        visit.Say(item.name + " costs " + std::to_string(price) + ", more than the balance of " +
                  visit.Balance());
        return false;
    }
    // The order matters: the control opens the dialog, Confirm answers it, and only then can the
    // available flag tell whether the item was bought.
    if (!visit.Tap(item.lockControl) || !visit.Confirm() || !item.lock->available) {
        visit.Say("the purchase of " + item.name + " did not go through");
        visit.Cancel();
        return false;
    }
    visit.Say(item.name + " bought for " + std::to_string(price) + ", balance " + visit.Balance());
    return true;
}

// Null for a category or level outside the lists; BuyLevels takes that as the sign that no level
// is left to buy.
UpgradeButton* LevelButton(const Visit& visit, size_t category, int32_t level) {
    const auto& lists = visit.Screen().upgradeButtons;
    if (category >= lists.size() || level < 0) return nullptr;
    const auto& buttons = lists[category].upgradeButtons;
    return static_cast<size_t>(level) < buttons.size() ? buttons[static_cast<size_t>(level)].Get()
                                                       : nullptr;
}

void OpenCategory(const Visit& visit, size_t category) {
    const auto& buttons = visit.Screen().categoryButtons;
    if (category >= buttons.size() || !buttons[category]) return;
    // A category that is already active is not tapped again; the wait for the slide follows either
    // way.
    if (!buttons[category]->active) visit.Tap(Ref<SceneObject>(buttons[category]->Object()));
    visit.driver.RunFor(kSlideSeconds);
}

void BuyLevels(const Visit& visit, ShopItem& item, size_t category) {
    Upgrade* upgrade = item.GetUpgradeByIndex(static_cast<int32_t>(category));
    if (!upgrade) return;
    OpenCategory(visit, category);
    for (size_t bought = 0; bought < kLevelsToBuy; ++bought) {
        // The current level is also the index of the next button: at lvl 2 button 2 is tapped, the
        // report says level 3, and success means lvl has become 3.
        const int32_t level = upgrade->lvl;
        UpgradeButton* button = LevelButton(visit, category, level);
        if (!button) {
            visit.Say("every level of " + upgrade->name + " is bought");
            return;
        }
        const std::string label = upgrade->name + " level " + std::to_string(level + 1);
        if (button->price > visit.Controller().currency) {
            visit.Say(label + " costs " + std::to_string(button->price) +
                      ", more than the balance of " + visit.Balance());
            return;
        }
        if (!visit.Tap(Ref<SceneObject>(button->Object())) || !visit.Confirm() ||
            upgrade->lvl != level + 1) {
            visit.Say("the purchase of " + label + " did not go through");
            visit.Cancel();
            return;
        }
        visit.Say(label + " bought for " + std::to_string(button->price) + ", balance " +
                  visit.Balance());
    }
}

// Selects an owned colour other than the one in use, buying the cheapest one when there is none.
void SelectColour(const Visit& visit, ShopItem& item, size_t category) {
    Upgrade* upgrade = item.GetUpgradeByIndex(static_cast<int32_t>(category));
    if (!upgrade) return;
    OpenCategory(visit, category);
    const std::string& name = upgrade->name;
    // Here lvl is the index of the colour in use, so that one is skipped and the first other owned
    // colour is tapped.
    for (int32_t level = 0; level < upgrade->maxLvl; ++level) {
        UpgradeButton* button = LevelButton(visit, category, level);
        if (!button || !button->available || level == upgrade->lvl) continue;
        visit.Tap(Ref<SceneObject>(button->Object()));
        visit.Say(name + " " + std::to_string(level) +
                  (upgrade->lvl == level ? " selected" : " could not be selected"));
        return;
    }
    // Reached only when no other owned colour was found. Takes the first unowned one in index
    // order and returns after that one attempt, whatever its outcome.
    for (int32_t level = 0; level < upgrade->maxLvl; ++level) {
        UpgradeButton* button = LevelButton(visit, category, level);
        if (!button || button->available) continue;
        if (button->price > visit.Controller().currency) {
            visit.Say(name + " " + std::to_string(level) + " costs " +
                      std::to_string(button->price) + ", more than the balance of " +
                      visit.Balance());
            return;
        }
        // A colour not owned yet is bought through its lock overlay.
        if (!visit.Tap(button->localLockUI) || !visit.Confirm() || upgrade->lvl != level) {
            visit.Say("the purchase of " + name + " " + std::to_string(level) +
                      " did not go through");
            visit.Cancel();
            return;
        }
        visit.Say(name + " " + std::to_string(level) + " bought for " +
                  std::to_string(button->price) + " and selected, balance " + visit.Balance());
        return;
    }
    visit.Say("every " + name + " is owned, and " + std::to_string(upgrade->lvl) + " is in use");
}

std::string Indexes(const ShopCore& core, size_t position) {
    std::string text;
    for (int32_t index : core.GetResultIndexesByIndex(static_cast<int32_t>(position))) {
        if (!text.empty()) text += " ";
        text += std::to_string(index);
    }
    return text;
}

}  // namespace

void PlayShop(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    const std::optional<ShopContent> shop = SceneContent<ShopContent>::Find(runtime);
    const std::optional<EconomyContent> economy = SceneContent<EconomyContent>::Find(runtime);
    if (!shop || !economy || !shop->screen || !shop->core || !economy->controller) {
        driver.Say("Shop: not in this scene");
        return;
    }
    const Visit visit{driver, *shop, *economy};
    // Comes before the shop opens, so that the reward counts towards the purchases.
    CollectFreeReward(visit);
    if (!visit.Tap(shop->open)) {
        visit.Say("the shop control is not on screen");
        return;
    }
    // The screen starts, and builds its menus, in the frame after it opened.
    driver.Frames(1);
    visit.Say("opened, balance " + visit.Balance());

    const ShopContent::Item* item = ItemForSale(*shop);
    if (!item) {
        visit.Say("nothing is for sale");
        visit.Tap(shop->back);
        return;
    }
    // The carousel list and the core are indexed alike: this position serves for the screen's
    // levelIndex, GetShopItemByIndex and the result indexes.
    const size_t position = static_cast<size_t>(item - shop->items.data());
    ShowItem(visit, position);
    ShopItem* shopItem = shop->core->GetShopItemByIndex(static_cast<int32_t>(position));
    // Levels and colours are tried only for an owned item; BuyItem returns true for one bought now
    // or earlier.
    if (shopItem && BuyItem(visit, *item, *shopItem)) {
        constexpr size_t kFirstCategory = 0;
        BuyLevels(visit, *shopItem, kFirstCategory);
        // Only the first category with a custom level gets a colour selected, hence the break.
        for (size_t c = 0; c < shopItem->itemUpgrades.size(); ++c) {
            if (shopItem->itemUpgrades[c].lvlUpType == UpgradeLvlUpType::CustomLvl) {
                SelectColour(visit, *shopItem, c);
                break;
            }
        }
    }
    if (shopItem) {
        visit.Say(item->name + ": " + Levels(*shopItem) + " (result " +
                  Indexes(*shop->core, position) + "), balance " + visit.Balance());
    }
    visit.Tap(shop->back);
}

}  // namespace silkline

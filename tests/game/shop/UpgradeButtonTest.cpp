/*
 * Exercises the shop's upgrade buttons through a complete shop: a test seeds the store, builds the
 * shop, taps a button or confirms the dialog, then reads back the balance, the live level, the
 * stored keys and the button's look. Two categories sit side by side because they follow different
 * rules: in "Power" the level decides what is owned, while in "Colour" a purchase flag per level
 * does and the level is merely the selection. Keys must be stored before BuildButtons, since the
 * starting levels and looks are worked out while the shop is built.
 */
#include "game/shop/UpgradeButton.h"

#include <gtest/gtest.h>

#include "game/shop/Example_UpgradeButtonOnPress.h"
#include "tests/game/shop/ShopTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using Status = UpgradeButtonStatus;

// A free shop item (index -1) with an IncrementLvl category "Power" and a CustomLvl category
// "Colour" of four levels each.
class UpgradeButtonTest : public ShopTest {
protected:
    // One entry in locked makes one shop item, so {false, false} gives two unlocked ones. The
    // extra hook lets a test add its own objects to the runtime.
    void BuildButtons(int32_t balance, std::vector<bool> locked = {false},
                      const std::function<void(Runtime&)>& extra = {}) {
        BuildShop({.categories = {Category("Power", UpgradeLvlUpType::IncrementLvl, 4),
                                  Category("Colour", UpgradeLvlUpType::CustomLvl, 4)},
                   .locked = std::move(locked)},
                  balance, extra);
        // The event is static and shared by the buttons, so this one handler records presses from
        // both categories.
        UpgradeButton::OnUpgradeButtonPress.Subscribe(Handler<int32_t, int32_t>::Lambda(
            [this](int32_t category, int32_t level) { presses.emplace_back(category, level); }));
    }
    // The 0 here and the 1 below are positions in the category list given to BuildShop, so
    // reordering that list would swap the two helpers.
    UpgradeButton& Power(size_t level) { return Level(0, level); }
    UpgradeButton& Colour(size_t level) { return Level(1, level); }
    // Reads the item on show at the time of the call, so after a switch it refers to the other
    // item's upgrade.
    Upgrade& Live(size_t c) { return Shown().itemUpgrades[c]; }
    int32_t Balance() { return controller().currency; }

    std::vector<std::pair<int32_t, int32_t>> presses;
};

// What a player sees on one button: the lock overlay, the owned mark, the price label and the
// icon, next to the status behind them.
struct Look {
    Status status;
    bool overlay;
    bool owned;
    bool price;
    // A borrowed pointer: the text has to live until ExpectLook returns, which a temporary string
    // built inside the call expression does.
    const char* icon;
};

// Tests each part's own shown flag, not that of its parents, so a button can be checked while its
// category is closed.
void ExpectLook(const UpgradeButton& button, const Look& look) {
    SCOPED_TRACE("level " + std::to_string(button.itemIndex));
    EXPECT_EQ(button.buttonStatus, look.status);
    EXPECT_EQ(button.localLockUI->IsShownSelf(), look.overlay);
    EXPECT_EQ(button.currentUI->IsShownSelf(), look.owned);
    EXPECT_EQ(button.priceLabel->Object().IsShownSelf(), look.price);
    EXPECT_EQ(button.upgradeIcon->image, look.icon);
}

TEST_F(UpgradeButtonTest, AnIncrementCategoryAtLevelTwo) {
    // Level 2 means that levels 0 and 1 are bought, 2 is the next to buy and 3 is locked behind
    // it. The item's index of -1 goes into the key as it is.
    store().SetInt("ShopItem-1_Power_LVL", 2);
    BuildButtons(0);
    ExpectLook(Power(0), {Status::Bought, false, true, false, "Power0off"});
    ExpectLook(Power(1), {Status::Bought, false, true, false, "Power1off"});
    ExpectLook(Power(2), {Status::AvailableForBuy, false, false, true, "Power2on"});
    // A locked level still shows its price under the overlay; only bought levels hide it. The icon
    // is "on" just for the level that can be bought.
    ExpectLook(Power(3), {Status::Locked, true, false, true, "Power3off"});
    std::vector<std::string> prices;
    for (size_t l = 0; l < 4; ++l)
        prices.push_back(Power(l).priceLabel->text);
    // With a base of 200 the price is 200 x (1 + (level + 1)^2), so level 2 costs 200 x 10 = 2000.
    // The label keeps its text even where it is hidden.
    EXPECT_EQ(prices, (std::vector<std::string>{"400", "1000", "2000", "3400"}));
    EXPECT_EQ(Power(2).price, 2000);
    EXPECT_EQ(Power(2).typeLock, TypeOfLock::Shop);
    EXPECT_EQ(Power(2).PrefKey(), "ShopItem-1_Power_LVL_2_Bought");
    EXPECT_FALSE(Power(0).available) << "owned only by a purchase flag";
}

TEST_F(UpgradeButtonTest, APurchaseThatLeavesExactlyNothing) {
    store().SetInt("ShopItem-1_Power_LVL", 2);
    // The balance equals the price of level 2, the edge at which a purchase must still succeed:
    // 2000 - 2000 = 0.
    BuildButtons(2000);
    Tap(Power(2));
    EXPECT_TRUE(rig.shopDialog->IsShownSelf());
    EXPECT_TRUE(controller().currentLockItem == Ref<LockItem>(Power(2)));
    EXPECT_EQ(rig.price->text, "2000");
    EXPECT_EQ(rig.buyPrice->text, "-2000");
    EXPECT_THAT(presses, ElementsAre(std::pair{0, 2}));

    // Counted after the tap, so that the difference below belongs to the confirmed purchase alone.
    const size_t saves = store().SaveCount();
    controller().ShopLockDialogYes();
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(store().GetInt("shopcurrency"), 0);
    EXPECT_FALSE(rig.shopDialog->IsShownSelf());
    EXPECT_EQ(Live(0).lvl, 3);
    EXPECT_EQ(store().GetInt("ShopItem-1_Power_LVL"), 3);
    EXPECT_EQ(store().GetInt("ShopItem-1_Power_LVL_2_Bought"), 1);
    EXPECT_EQ(store().SaveCount(), saves + 1) << "the level change saves the flag with it";
    ExpectLook(Power(2), {Status::Bought, false, true, false, "Power2off"});
    ExpectLook(Power(3), {Status::AvailableForBuy, false, false, true, "Power3on"});
    EXPECT_THAT(Sounds(), ElementsAre("success"));
}

TEST_F(UpgradeButtonTest, TooLittleMoneyBuysNothing) {
    store().SetInt("ShopItem-1_Power_LVL", 2);
    // One short of the price of 2000, the other side of the same edge.
    BuildButtons(1999);
    Tap(Power(2));
    controller().ShopLockDialogYes();
    EXPECT_EQ(Balance(), 1999);
    EXPECT_EQ(Live(0).lvl, 2);
    EXPECT_FALSE(store().HasKey("ShopItem-1_Power_LVL_2_Bought"));
    // A refused purchase leaves the dialog open, while a successful one closes it.
    EXPECT_TRUE(rig.shopDialog->IsShownSelf());
    EXPECT_THAT(Sounds(), ElementsAre("deny"));
    // Calls the purchase directly, past the dialog, to show that the balance is checked there too.
    Power(2).Buy();
    EXPECT_EQ(Balance(), 1999) << "Buy checks for itself";
    EXPECT_EQ(Live(0).lvl, 2);
}

// The category is at level 0, so level 3 is still locked, yet its press opens the dialog at 3400.
// Paying leaves 10000 - 3400 = 6600 and the level goes from 0 to 1, not to 3, while the flag is
// stored under the pressed level.
TEST_F(UpgradeButtonTest, AnyIncrementButtonOffersItsOwnPriceAndRaisesTheLevelByOne) {
    BuildButtons(10000);
    Tap(Power(3));
    EXPECT_EQ(rig.price->text, "3400");
    controller().ShopLockDialogYes();
    EXPECT_EQ(Balance(), 6600);
    EXPECT_EQ(Live(0).lvl, 1);
    EXPECT_EQ(store().GetInt("ShopItem-1_Power_LVL_3_Bought"), 1);
}

TEST_F(UpgradeButtonTest, TheFirstCustomLevelIsGrantedTheFirstTime) {
    BuildButtons(0);
    EXPECT_EQ(store().GetInt("ShopItem-1_Colour_LVL_0_Bought"), 1);
    EXPECT_EQ(Live(1).lvl, 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store().GetInt("ShopItem-1_Colour_LVL", -1), 0) << "selected, and stored";
    EXPECT_EQ(Balance(), 0);
    ExpectLook(Colour(0), {Status::Bought, false, true, false, "Colour0off"});
    for (size_t l = 1; l < 4; ++l) {
        // Custom levels do not wait for one another: 1 to 3 can all be bought at once. Unlike an
        // increment level that is for sale, they carry the overlay until owned.
        ExpectLook(Colour(l), {Status::AvailableForBuy, true, false, true,
                               ("Colour" + std::to_string(l) + "on").c_str()});
        EXPECT_FALSE(store().HasKey(Colour(l).PrefKey()));
    }
}

TEST_F(UpgradeButtonTest, PressingACustomLevelSelectsItOnlyWhenOwned) {
    // The flag alone makes level 2 owned; the selected level is kept under a separate key.
    store().SetInt("ShopItem-1_Colour_LVL_2_Bought", 1);
    BuildButtons(0);
    Tap(Colour(2));
    EXPECT_EQ(Live(1).lvl, 2);
    EXPECT_EQ(store().GetInt("ShopItem-1_Colour_LVL"), 2);
    Tap(Colour(3));
    EXPECT_EQ(Live(1).lvl, 2) << "not owned";
    EXPECT_FALSE(rig.shopDialog->IsShownSelf()) << "the press itself only selects";
    Tap(Colour(0));
    EXPECT_EQ(Live(1).lvl, 0);
    // Listeners hear of the press on the level that is not owned as well, so the event does not
    // mean that a selection took place.
    EXPECT_THAT(presses, ElementsAre(std::pair{1, 2}, std::pair{1, 3}, std::pair{1, 0}));
    // Level 0 is selected by now, yet level 2 keeps its mark: the mark stands for ownership, not
    // for selection.
    ExpectLook(Colour(2), {Status::Bought, false, true, false, "Colour2off"});
}

TEST_F(UpgradeButtonTest, ACustomLevelBoughtThroughTheDialogIsSelected) {
    BuildButtons(5000);
    // Opened by a direct call because pressing a custom level does not open the dialog. Paying
    // 3400 out of 5000 leaves 1600.
    Colour(3).ShowUpgradeBuyDialog();
    EXPECT_EQ(rig.price->text, "3400");
    controller().ShopLockDialogYes();
    EXPECT_EQ(Balance(), 1600);
    EXPECT_EQ(Live(1).lvl, 3);
    EXPECT_TRUE(Colour(3).available);
    ExpectLook(Colour(3), {Status::Bought, false, true, false, "Colour3off"});
}

TEST_F(UpgradeButtonTest, TheReleaseDoesNothing) {
    store().SetInt("ShopItem-1_Colour_LVL_2_Bought", 1);
    BuildButtons(5000);
    // Both buttons would react to a press: the first would open the dialog and the second, being
    // owned, would move the selection from 0 to 2.
    for (UpgradeButton* button : {&Power(0), &Colour(2)}) {
        // Opens the button's category first, so that the button is shown together with its parents
        // when the release arrives.
        Tap(CategoryAt(static_cast<size_t>(button->itemCategoryIndex)));
        ASSERT_TRUE(button->Object().IsShown());
        runtime().Press(button->Object(), false);
        Step();
    }
    EXPECT_FALSE(rig.shopDialog->IsShownSelf());
    EXPECT_EQ(Live(1).lvl, 0);
    EXPECT_TRUE(presses.empty());
}

TEST_F(UpgradeButtonTest, APriceHiddenForABoughtLevelComesBackOnTheNextItem) {
    store().SetInt("ShopItem-1_Power_LVL", 2);
    BuildButtons(0, {false, false});
    ASSERT_FALSE(PriceShown(Power(0)));
    // The second free item shares the index -1, so give it levels of its own.
    Shown().itemUpgrades[0].SetLvl(2);
    // This overwrites the stored key with 0, but the first item's live copy keeps its level 2, so
    // the two items differ while shown.
    shop.core->shopItems[1].itemUpgrades[0].SetLvl(0);
    shop.screen->SwitchRight();
    ExpectLook(Power(0), {Status::AvailableForBuy, false, false, true, "Power0on"});
    // With two items, a second step to the right wraps round to the first, whose level 2 hides the
    // price again.
    shop.screen->SwitchRight();
    EXPECT_FALSE(PriceShown(Power(0)));
}

TEST_F(UpgradeButtonTest, ACategoryTheShopItemLacksShowsALockedFreeLevel) {
    BuildButtons(5000);
    log.Clear();
    UpgradeButton& button = Power(1);
    const std::string icon = Icon(button);
    // Category 7 does not exist, so the button falls back to a locked level priced 0 and keeps the
    // icon it had.
    button.InitLockItem(7, 1, Shown());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Shop item -1 has no upgrade category 7"});
    EXPECT_EQ(button.buttonStatus, Status::Locked);
    EXPECT_EQ(button.price, 0);
    EXPECT_EQ(button.priceLabel->text, "0");
    EXPECT_TRUE(Overlay(button));
    EXPECT_EQ(Icon(button), icon);
    // Without an upgrade behind the button, Unlock must leave the category it served before
    // untouched.
    button.Unlock();
    EXPECT_EQ(Live(0).lvl, 0) << "nothing to unlock";
}

TEST_F(UpgradeButtonTest, TheBasesRegistrationsAndOverlaysDoNotRun) {
    BuildButtons(0);
    UpgradeButton& button = Power(0);
    Tap(CategoryAt(0));
    ASSERT_TRUE(button.IsActiveAndEnabled());
    EXPECT_FALSE(button.isInitialized);
    // The handler is built from the same object and method as a registration by the base would be,
    // so Contains would find that registration.
    EXPECT_FALSE(AdsManager::OnRewardedVideoShown.Contains(
        Handler<>(static_cast<LockItem*>(&button), &LockItem::InitLockItem)));
    button.ShowUpgradeBuyDialog();
    rig.shopLockUI->Show();
    // Hiding the button is the step under test: it must neither clear the controller's current
    // item nor close the lock panel opened just before.
    button.Object().Hide();
    EXPECT_TRUE(controller().currentLockItem == Ref<LockItem>(button));
    EXPECT_TRUE(rig.shopLockUI->IsShownSelf());
}

TEST_F(UpgradeButtonTest, TheExampleListenerLogsEveryPress) {
    BuildButtons(0, {false}, [](Runtime& rt) {
        rt.CreateObject("example").Add<Example_UpgradeButtonOnPress>();
    });
    // Neither level is owned, which shows that the listener logs presses whatever their outcome.
    Tap(Colour(2));
    Tap(Power(1));
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"categoryIndex: 1 | itemIndex: 2",
                                        "categoryIndex: 0 | itemIndex: 1"}));
}

}  // namespace
}  // namespace silkline::testing

/*
 * Plays the shop of "game 1" from the open button through the carousel and category menus to the
 * purchase dialog, and checks the result on the screen, in the live upgrade data and in the
 * settings store. BuildScene comes first, since it fills the shop and economy handles that the
 * other helpers use, and OpenShop follows before the menus are touched. Some tests restart the
 * game over the same store, in memory or in an SQLite file, to show that levels, unlocks and the
 * selected colour are kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/presentation/Flash.h"
#include "game/shop/UpgradeButton.h"
#include "platform/render/TextureLibrary.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Sprite.h"
#include "scenes/Game1Scene.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shop/ShopContent.h"
#include "tests/game/economy/EconomyTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

constexpr size_t kPower = 0;
constexpr size_t kColour = 2;
// Positions in the carousel, which differ from the numbers in the store keys: Titan is at position
// 1 but is stored as shop item 21, and the first item as -1.
constexpr size_t kClassic = 0;
constexpr size_t kTitan = 1;

// "game 1" played through its controls: the shop opened from the hub, items bought through the
// economy's shop lock dialog, levels bought and selected in the category menus.
class ShopSceneTest : public EconomyTest {
protected:
    // A negative balance leaves the stored one alone, as a restart needs; 0 is written like any
    // other amount. Call this again after a restart, because shop and economy refer to the old
    // scene until then.
    void BuildScene(int32_t balance = -1) {
        if (balance >= 0) SettingsStore::Of(runtime()).SetInt("shopcurrency", balance);
        RegisterGame1Scene(runtime());
        runtime().LoadScene(kGame1Scene);
        Play(kFrame);
        shop = *SceneContent<ShopContent>::Find(runtime());
        economy = *SceneContent<EconomyContent>::Find(runtime());
    }
    // The fatal checks end only this helper, not the test that called it.
    void Tap(const Ref<SceneObject>& control) {
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->IsShown()) << control->Name() << " is not on screen";
        runtime().Tap(*control);
        Play(kFrame);
    }
    void Tap(Component& component) { Tap(Ref<SceneObject>(component.Object())); }
    void OpenShop() {
        Tap(shop.open);
        Play(kFrame);  // the screen starts and builds its menus
    }
    // Shows carousel item `index` with the right arrow, as a player would.
    void ShowItem(size_t index) {
        // Only the right arrow is used, so going from Titan back to the first item relies on the
        // carousel wrapping round. The index has to exist in the carousel, or the loop does not
        // end.
        while (Screen().levelIndex != static_cast<int32_t>(index))
            Tap(shop.right);
    }
    void OpenCategory(size_t category) {
        CategoryButton& button = *Screen().categoryButtons.at(category);
        // A category that is already active is not tapped again, so buying two levels in a row
        // keeps one menu open throughout.
        if (!button.active) Tap(button);
        Play(0.3);  // the slide
    }
    // Reads the menu of the item the carousel shows at the moment, so ShowItem has to come first
    // when another item is meant. An index out of range throws from at().
    UpgradeButton& Level(size_t category, size_t level) {
        return *Screen().upgradeButtons.at(category).upgradeButtons.at(level);
    }
    // Buys the next level of an IncrementLvl category: its button, then the dialog's confirm.
    void BuyLevel(size_t category, size_t level) {
        OpenCategory(category);
        Tap(Level(category, level));
        ASSERT_TRUE(economy.shopLockDialog->IsShown());
        Tap(economy.shopLockYes);
    }
    // Goes through the padlock rather than the button. The purchase also selects the colour:
    // buying colour 2 sets the level to 2, while colour 1 can stay unbought.
    void BuyAndSelectColour(size_t level) {
        OpenCategory(kColour);
        Tap(Level(kColour, level).localLockUI);
        ASSERT_TRUE(economy.shopLockDialog->IsShown());
        Tap(economy.shopLockYes);
    }
    // The item must still be locked, as Tap fails when the lock control is not on screen.
    void BuyItem(size_t index) {
        ShowItem(index);
        Tap(shop.items[index].lockControl);
        ASSERT_TRUE(economy.shopLockDialog->IsShown());
        Tap(economy.shopLockYes);
    }
    ShopUIController& Screen() { return *shop.screen; }
    Upgrade& Live(size_t item, size_t category) {
        return shop.core->shopItems.at(item).itemUpgrades.at(category);
    }
    int32_t Balance() { return economy.controller->currency; }
    bool CategoriesShown() { return shop.categories->IsShown(); }

    ShopContent shop;
    EconomyContent economy;
};

TEST_F(ShopSceneTest, APurchaseFromTheTapToTheStoredLevel) {
    BuildScene(5000);
    EXPECT_FALSE(shop.panel->IsShown());
    OpenShop();
    EXPECT_TRUE(shop.panel->IsShown());
    EXPECT_FALSE(shop.open->IsShown());
    ASSERT_EQ(Screen().categoryButtons.size(), 3u);
    EXPECT_TRUE(CategoriesShown()) << "the first web-shooter is free";
    Play(kFrame);  // the new category buttons start
    std::vector<std::string> names;
    for (const Ref<CategoryButton>& button : Screen().categoryButtons)
        names.push_back(button->Object().FindChild("Name")->Find<Label>()->text);
    EXPECT_EQ(names, (std::vector<std::string>{"Power", "Reach", "Colour"}));

    OpenCategory(kPower);
    UpgradeButton& first = Level(kPower, 0);
    EXPECT_EQ(first.priceLabel->text, "200");
    Tap(first);
    EXPECT_TRUE(economy.shopLockDialog->IsShown());
    EXPECT_EQ(economy.priceLabel->text, "200");
    EXPECT_EQ(economy.buyPriceLabel->text, "-200");
    Tap(economy.shopLockYes);

    EXPECT_FALSE(economy.shopLockDialog->IsShown());
    EXPECT_EQ(Balance(), 4800);
    EXPECT_EQ(economy.currencyLabel->text, "4800");
    EXPECT_EQ(store().GetInt("shopcurrency"), 4800);
    // The two keys count differently: LVL holds how many Power levels are owned, 1 after this
    // purchase, while the Bought flags number the levels from 0. The -1 is the shop number of the
    // free first item.
    EXPECT_EQ(store().GetInt("ShopItem-1_Power_LVL"), 1);
    EXPECT_EQ(store().GetInt("ShopItem-1_Power_LVL_0_Bought"), 1);
    EXPECT_EQ(first.buttonStatus, UpgradeButtonStatus::Bought);
    EXPECT_TRUE(first.currentUI->IsShown());
    EXPECT_FALSE(first.priceLabel->Object().IsShown());
    EXPECT_EQ(Level(kPower, 1).buttonStatus, UpgradeButtonStatus::AvailableForBuy);
    EXPECT_TRUE(Screen().categoryButtons[kPower]->active) << "a purchase keeps the menu open";
    EXPECT_THAT(Sounds(), ::testing::Contains(std::string(kSuccessSound)));
}

TEST_F(ShopSceneTest, ALockedItemIsBoughtInTheCarouselAndThenShowsItsCategories) {
    BuildScene(1500);
    OpenShop();
    ShowItem(kTitan);
    EXPECT_FALSE(CategoriesShown());
    EXPECT_TRUE(shop.items[kTitan].lockControl->IsShown());
    EXPECT_EQ(shop.items[kTitan].lockControl->FindChild("Price")->Find<Label>()->text, "1000");
    Tap(shop.items[kTitan].lockControl);
    EXPECT_EQ(economy.priceLabel->text, "1000");
    Tap(economy.shopLockYes);
    EXPECT_EQ(Balance(), 500);
    EXPECT_TRUE(shop.items[kTitan].lock->available);
    EXPECT_EQ(store().GetInt("shopitem_21_quantity"), 1);
    EXPECT_FALSE(shop.items[kTitan].lockControl->IsShown());
    EXPECT_TRUE(CategoriesShown());
    // The menu's buttons must point at Titan now, or a level bought here would go to another item.
    EXPECT_TRUE(Level(kPower, 0).shopItem == Ref<ShopItem>(shop.core->shopItems[kTitan]));
    // For Colour the level is the index of the selected colour, so 0 means the first one and not
    // that nothing is owned.
    EXPECT_EQ(Live(kTitan, kColour).lvl, 0);
    EXPECT_EQ(store().GetInt("ShopItem21_Colour_LVL_0_Bought"), 1) << "the first colour is free";
}

TEST_F(ShopSceneTest, TooLittleMoneyIsRefusedByTheDialog) {
    BuildScene(150);
    OpenShop();
    OpenCategory(kPower);
    Tap(Level(kPower, 0));
    // The dialog opens although the money is short; the refusal comes on confirming. It then shows
    // the shortfall, 200 - 150 = 50, and stays open until it is closed.
    Tap(economy.shopLockYes);
    EXPECT_EQ(Balance(), 150) << "200 is more than 150";
    EXPECT_TRUE(economy.shopLockDialog->IsShown());
    EXPECT_EQ(economy.missingCoinsLabel->text, "You need 50 more coins");
    EXPECT_TRUE(economy.missingCoinsLabel->Object().IsShown());
    EXPECT_EQ(Live(kClassic, kPower).lvl, 0);
    Tap(economy.shopLockClose);
    EXPECT_FALSE(economy.shopLockDialog->IsShown());
}

TEST_F(ShopSceneTest, ALevelOutOfReachSaysWhichComesFirstAndBuysNothing) {
    BuildScene(5000);
    OpenShop();
    OpenCategory(kPower);
    EXPECT_FALSE(shop.hint->Object().IsShown());
    // The third level's padlock takes the tap: nothing opens, nothing is paid.
    Tap(Level(kPower, 2).localLockUI);
    EXPECT_FALSE(economy.shopLockDialog->IsShown());
    EXPECT_EQ(Balance(), 5000);
    EXPECT_EQ(Live(kClassic, kPower).lvl, 0);
    ASSERT_TRUE(shop.hint->Object().IsShown());
    // The hint counts levels from 1 and names the first one not yet owned: index 0 is "level 1".
    // Once that is bought, a tap on index 2 asks for level 2, which is index 1.
    EXPECT_EQ(shop.hint->Object().Find<Label>()->text, "Buy Power level 1 first");
    EXPECT_TRUE(Level(kPower, 0).priceLabel->Object().Find<Flash>()->IsFlashing())
        << "where to tap instead";
    EXPECT_TRUE(Level(kPower, 2).localLockUI->Find<Flash>()->IsFlashing());
    Play(2.5);
    EXPECT_FALSE(shop.hint->Object().IsShown()) << "it goes by itself";

    BuyLevel(kPower, 0);
    Tap(Level(kPower, 2).localLockUI);
    EXPECT_EQ(shop.hint->Object().Find<Label>()->text, "Buy Power level 2 first");
}

// Every key the shop wrote, with its value: the levels and purchase flags, and the carousel's
// lockable items, which are the registry's group 2.
std::vector<std::pair<std::string, int32_t>> ShopKeys(MemoryStore& store) {
    std::vector<std::pair<std::string, int32_t>> keys;
    for (const std::string& key : store.Keys()) {
        // rfind with position 0 matches only at the start of the key. The prefix shopitem_2 takes
        // in shopitem_21 and shopitem_22, but also shopitem_2_quantity, hence the exclusion below.
        if (key.rfind("ShopItem", 0) == 0 || key.rfind("shopitem_2", 0) == 0) {
            if (key != "shopitem_2_quantity")  // a shop tile of the economy's group 0
                keys.emplace_back(key, store.GetInt(key));
        }
    }
    return keys;
}

TEST_F(ShopSceneTest, TheKeysStayTheSameThroughTheCarouselClosingAndARestart) {
    BuildScene(20000);
    OpenShop();
    BuyItem(kTitan);
    BuyLevel(kPower, 0);
    BuyLevel(kPower, 1);
    BuyAndSelectColour(2);
    ShowItem(kTitan + 1);  // the first look at the other item stores it as locked
    // The later comparisons use this snapshot. It holds names and values, so a new key fails them
    // as much as a changed level does.
    const auto keys = ShopKeys(store());
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_TRUE(store().HasKey("shopitem_22_quantity"));
    EXPECT_FALSE(store().HasKey("shopitem_23_quantity")) << "no key of the registry's positions";

    for (int lap = 0; lap < 2; ++lap) {
        for (int i = 0; i < 3; ++i)
            Tap(shop.right);
        Tap(shop.left);
        Tap(shop.back);
        Tap(shop.open);
    }
    EXPECT_EQ(ShopKeys(store()), keys) << "switches, closing and opening write nothing new";

    RestartKeepingStore();
    // No balance is passed, so the fixture writes nothing to the kept store before the game reads
    // it.
    BuildScene();
    OpenShop();
    ShowItem(kTitan);
    ShowItem(kClassic);
    ShowItem(kTitan);
    EXPECT_EQ(ShopKeys(store()), keys) << "a second run reads and writes the same keys";
    EXPECT_TRUE(CategoriesShown());
}

TEST_F(ShopSceneTest, LevelsPurchasesAndUnlocksSurviveARestartOnTheSqliteStore) {
    TempDirectory directory;
    const auto path = directory.Path() / SqliteStore::kFileName;
    // The SQLite store is installed before BuildScene, because the balance is written and the
    // scene loaded through the installed store. The path stays the same for all the calls, so the
    // file carries the state from one run to the next.
    auto open = [&](int32_t balance) {
        Restart();
        InstallWallClock();
        SettingsStore::Install(runtime(), std::make_unique<SqliteStore>(path));
        BuildScene(balance);
        OpenShop();
    };
    // Leaves the carousel on the first item, so a caller that goes on with Titan has to show it
    // again. The fatal check leaves this lambda, not the test.
    auto expectKept = [&](const char* when) {
        SCOPED_TRACE(when);
        ShowItem(kTitan);
        EXPECT_TRUE(shop.items[kTitan].lock->available);
        EXPECT_FALSE(shop.items[kTitan].lockControl->IsShown());
        ASSERT_TRUE(CategoriesShown());
        EXPECT_EQ(Live(kTitan, kPower).lvl, 2);
        EXPECT_EQ(Live(kTitan, kColour).lvl, 2);
        SettingsStore& file = SettingsStore::Of(runtime());
        EXPECT_EQ(file.GetInt("shopitem_21_quantity"), 1);
        EXPECT_EQ(file.GetInt("ShopItem21_Power_LVL"), 2);
        EXPECT_EQ(file.GetInt("ShopItem21_Power_LVL_1_Bought"), 1);
        EXPECT_EQ(file.GetInt("ShopItem21_Colour_LVL_2_Bought"), 1);
        EXPECT_EQ(Level(kPower, 1).buttonStatus, UpgradeButtonStatus::Bought);
        EXPECT_EQ(Level(kPower, 2).buttonStatus, UpgradeButtonStatus::AvailableForBuy);
        EXPECT_EQ(Level(kColour, 2).buttonStatus, UpgradeButtonStatus::Bought);
        EXPECT_EQ(Level(kColour, 1).buttonStatus, UpgradeButtonStatus::AvailableForBuy);
        OpenCategory(kColour);
        EXPECT_TRUE(Level(kColour, 2).Object().FindChild("Selected")->IsShown());
        EXPECT_FALSE(Level(kColour, 0).Object().FindChild("Selected")->IsShown())
            << "owned, but not the one in use";
        // Titan costs 1000 and the three upgrades 200, 500 and 1200, which leaves 17100.
        EXPECT_EQ(Balance(), 20000 - 1000 - 200 - 500 - 1200);
        ShowItem(kClassic);
        EXPECT_EQ(Live(kClassic, kPower).lvl, 0) << "levels are kept per shop item";
        EXPECT_EQ(Level(kPower, 0).buttonStatus, UpgradeButtonStatus::AvailableForBuy);
    };

    open(20000);
    BuyItem(kTitan);
    BuyLevel(kPower, 0);
    BuyLevel(kPower, 1);
    BuyAndSelectColour(2);
    expectKept("after the purchases and a round trip through the carousel");

    // -1 keeps the balance from the file; an amount here would overwrite it and break the check
    // for 17100.
    open(-1);
    expectKept("after a restart");
    ShowItem(kTitan);
    OpenCategory(kColour);
    // The button itself is tapped, not a padlock: the colour is owned, so no dialog is confirmed
    // and the level goes from 2 to 0.
    Tap(Level(kColour, 0));
    EXPECT_EQ(Live(kTitan, kColour).lvl, 0) << "an owned colour is selected again";

    open(-1);
    ShowItem(kTitan);
    EXPECT_EQ(Live(kTitan, kColour).lvl, 0);
    EXPECT_FALSE(shop.items[kTitan + 1].lock->available) << "the other item is still for sale";
}

TEST_F(ShopSceneTest, EveryPictureOfTheShopWasPainted) {
    BuildScene(0);
    OpenShop();
    std::set<std::string> names;
    for (const Upgrade& category : shop.core->upgradeList) {
        names.insert(category.categoryIcon);
        for (const UpgradeIcons& icons : *category.upgradeIcons) {
            names.insert(icons.iconOn);
            names.insert(icons.iconOff);
        }
    }
    for (Sprite* sprite : shop.root->FindAllInChildren<Sprite>(true)) {
        if (!sprite->image.empty()) names.insert(sprite->image);
    }
    // Guards against an empty or nearly empty set, for which the loop below would pass without
    // checking much.
    ASSERT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        Ref<TextureImage> image = TextureLibrary::Current().Find(name);
        // Find can return a placeholder, so a non-null image alone does not prove that the picture
        // was painted.
        ASSERT_TRUE(image) << name;
        EXPECT_FALSE(image->IsPlaceholder()) << name << " has no recipe in tools/images";
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace silkline::testing

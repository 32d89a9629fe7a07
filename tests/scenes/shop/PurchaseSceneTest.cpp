#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/economy/RewardedVideoController.h"
#include "game/shop/CategoryButton.h"
#include "game/shop/UpgradeButton.h"
#include "scenes/GameScene.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "tests/scenes/hub/HubSceneFixture.h"

namespace silkline::testing {
namespace {

// The shop items of "game 1", by where a player buys them: the hub's suits (the registry's group
// 0) and the shop's carousel items with a price (group 2), each with the shop number it is kept
// under.
enum class Item { RedSuit, BlackSuit, IronSuit, Titan, Phantom };
constexpr Item kItems[] = {Item::RedSuit, Item::BlackSuit, Item::IronSuit, Item::Titan,
                           Item::Phantom};
struct ItemFacts {
    const char* name;
    int32_t shopNumber;
};
constexpr ItemFacts kFacts[] = {
    {"RedSuit", 1}, {"BlackSuit", 2}, {"IronSuit", 3}, {"Titan", 21}, {"Phantom", 22}};

const char* Name(Item item) {
    return kFacts[static_cast<size_t>(item)].name;
}

int32_t ShopNumber(Item item) {
    return kFacts[static_cast<size_t>(item)].shopNumber;
}

std::string QuantityKey(int32_t number) {
    return "shopitem_" + std::to_string(number) + "_quantity";
}

constexpr int32_t kStartingBalance = 20000;
constexpr size_t kPower = 0;

// The game on its SQLite file, played through its controls: a purchase on the hub or in the
// shop, then everything that initialises the items again (the web-shooter's screen over the
// hub, a trip to "game" and back, a restart).
class PurchaseSceneTest : public HubSceneFixture {
protected:
    // The game closed, its settings file deleted, and opened again over a new one.
    void StartOverWithANewFile() {
        PlatformTest::Restart();
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        InstallGame();
    }
    // To "game" by "Play in 3D" and back by the flight's way home.
    void TripToTheFlight() {
        Tap(hub.play3DButton);
        WaitForScene(kLandscapeSceneName);
        Tap(Find<FlightContent>().hubButton);
        WaitForScene(kGame1Scene);
        Refresh();
    }
    // The web-shooter's screen takes the hub's place and gives it back: every tile is disabled
    // and enabled again.
    void PlayAndComeBack() {
        Tap(hub.playButton);
        Tap(hub.backButton);
    }
    LockItem& Lock(Item item) {
        const size_t i = static_cast<size_t>(item);
        return i < 3 ? *economy.shopTiles[i].item : *shop.items[i - 2].lock;
    }

    void OpenShop() {
        Tap(shop.open);
        Step();  // the screen starts and builds its menus
    }
    void ShowInShop(Item item) {
        const int32_t position = static_cast<int32_t>(item) - 2;
        while (shop.screen->levelIndex != position)
            Tap(shop.right);
    }
    // Buys the item where a player buys it; a carousel item also gets its first Power level.
    void Buy(Item item) {
        if (static_cast<size_t>(item) < 3) {
            Tap(economy.shopTiles[static_cast<size_t>(item)].lock);
            Tap(economy.shopLockYes);
            return;
        }
        OpenShop();
        ShowInShop(item);
        Tap(shop.items[static_cast<size_t>(item) - 2].lockControl);
        Tap(economy.shopLockYes);
        CategoryButton& power = *shop.screen->categoryButtons.at(kPower);
        Tap(Ref<SceneObject>(power.Object()));
        RunFor(0.3);
        Tap(Ref<SceneObject>(shop.screen->upgradeButtons[kPower].upgradeButtons[0]->Object()));
        Tap(economy.shopLockYes);
        Tap(shop.back);
    }

    // The bought item is owned, shows no padlock and its key holds 1; every other one is
    // locked and its key does not hold 1; a carousel item's level sits under its own number.
    void ExpectOnly(Item bought, const std::string& when) {
        SCOPED_TRACE(when);
        for (Item item : kItems) {
            const bool owned = item == bought;
            const std::string key = QuantityKey(ShopNumber(item));
            EXPECT_EQ(SettingsStore::Current().GetInt(key, 0) == 1, owned) << key;
            if (static_cast<size_t>(item) < 3) {
                const auto& tile = economy.shopTiles[static_cast<size_t>(item)];
                EXPECT_EQ(tile.item->available, owned) << Name(item);
                EXPECT_EQ(tile.lock->IsShown(), !owned) << Name(item);
                EXPECT_EQ(tile.item->StoreKey(), key);
            }
        }
        if (static_cast<size_t>(bought) < 3) return;
        // The shop's carousel applies an item's state when it shows it.
        OpenShop();
        ShowInShop(bought);
        const ShopContent::Item& shown = shop.items[static_cast<size_t>(bought) - 2];
        EXPECT_TRUE(shown.lock->available);
        EXPECT_FALSE(shown.lockControl->IsShown());
        EXPECT_EQ(shown.lock->StoreKey(), QuantityKey(ShopNumber(bought)));
        const std::string level = "ShopItem" + std::to_string(ShopNumber(bought)) + "_Power_LVL";
        EXPECT_EQ(SettingsStore::Current().GetInt(level, 0), 1) << level;
        EXPECT_EQ(shop.core->shopItems[static_cast<size_t>(bought) - 2].itemUpgrades[kPower].lvl,
                  1);
        Tap(shop.back);
    }
};

enum class Moment { BeforeAnySceneChange, AfterASceneChange, AfterARestart };

std::string CaseName(Moment moment, Item item) {
    const char* moments[] = {"BeforeAnySceneChange", "AfterASceneChange", "AfterARestart"};
    return std::string(moments[static_cast<int>(moment)]) + "_" + Name(item);
}

class PurchaseMomentTest : public PurchaseSceneTest,
                           public ::testing::WithParamInterface<std::tuple<Moment, Item>> {};

TEST_P(PurchaseMomentTest, TheBoughtItemStaysBoughtAndNoOtherOneChanges) {
    const auto [moment, item] = GetParam();
    InstallGame();
    Open(kStartingBalance);
    if (moment == Moment::AfterASceneChange) TripToTheFlight();
    if (moment == Moment::AfterARestart) RestartGame();

    Buy(item);
    const int32_t paid = Balance();
    ASSERT_LT(paid, kStartingBalance);
    ExpectOnly(item, "at once");
    PlayAndComeBack();
    ExpectOnly(item, "after the web-shooter's screen");
    TripToTheFlight();
    ExpectOnly(item, "after a trip to the flight");
    RestartGame();
    ExpectOnly(item, "after a restart");
    PlayAndComeBack();
    TripToTheFlight();
    ExpectOnly(item, "after a restart and a trip");
    EXPECT_EQ(Balance(), paid) << "paid once, and never given back";
}

INSTANTIATE_TEST_SUITE_P(
    MomentsAndItems, PurchaseMomentTest,
    ::testing::Combine(::testing::Values(Moment::BeforeAnySceneChange, Moment::AfterASceneChange,
                                         Moment::AfterARestart),
                       ::testing::ValuesIn(kItems)),
    [](const auto& info) { return CaseName(std::get<0>(info.param), std::get<1>(info.param)); });

// A settings file as the earlier versions of "game 1" left it, the game opened again by this
// version. The suits load before the economy's registry is built: there, a suit was applied and
// bought under its registry position (2, 3, 4) until its next initialisation, and under its shop
// number (1, 2, 3) after it. The registry reads the shop's carousel items before they load, so
// they were never written under their positions (22, 23).
TEST_F(PurchaseSceneTest, ASettingsFileOfAnEarlierVersionKeepsEveryPurchaseThatCanBeToldApart) {
    struct Case {
        const char* name;
        // What the earlier version wrote: each registry start stored 0 under the suits'
        // position keys that did not hold 1, each later initialisation 0 under the shop numbers.
        std::vector<std::pair<const char*, int32_t>> stored;
        std::vector<Item> owned;
    };
    const std::vector<Case> cases = {
        {"RedSuit bought right after the start",
         {{"shopitem_2_quantity", 1}, {"shopitem_3_quantity", 0}, {"shopitem_4_quantity", 0}},
         // Its position key is BlackSuit's shop number, which that version showed as owned
         // from then on: both stay owned.
         {Item::RedSuit, Item::BlackSuit}},
        {"IronSuit bought right after the start",
         {{"shopitem_2_quantity", 0}, {"shopitem_3_quantity", 0}, {"shopitem_4_quantity", 1}},
         {Item::IronSuit}},
        {"RedSuit bought after a game",
         {{"shopitem_1_quantity", 1},
          {"shopitem_2_quantity", 0},
          {"shopitem_3_quantity", 0},
          {"shopitem_4_quantity", 0}},
         {Item::RedSuit}},
        {"Phantom bought in the shop",
         {{"shopitem_2_quantity", 0},
          {"shopitem_3_quantity", 0},
          {"shopitem_4_quantity", 0},
          {"shopitem_22_quantity", 1},
          {"ShopItem22_Power_LVL", 1}},
         {Item::Phantom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOverWithANewFile();
        for (const auto& [key, value] : c.stored)
            SettingsStore::Current().SetInt(key, value);
        SettingsStore::Current().SetInt("shopcurrency", 700);
        Open();
        auto expectOwned = [&](const std::string& when) {
            SCOPED_TRACE(when);
            for (Item item : kItems) {
                const bool owned = std::find(c.owned.begin(), c.owned.end(), item) != c.owned.end();
                EXPECT_EQ(Lock(item).available, owned) << Name(item);
                EXPECT_EQ(SettingsStore::Current().GetInt(QuantityKey(ShopNumber(item)), 0) == 1,
                          owned)
                    << Name(item);
            }
        };
        expectOwned("once opened");
        PlayAndComeBack();
        TripToTheFlight();
        RestartGame();
        expectOwned("after a game, a trip and a restart");
        EXPECT_EQ(Balance(), 700) << "nothing paid or given back";
    }
}

}  // namespace
}  // namespace silkline::testing

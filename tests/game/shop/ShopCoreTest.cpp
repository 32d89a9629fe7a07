/*
 * Creates catalogues of lockable items and upgrade categories and checks how each shop item
 * receives its own copies of the category templates, where their levels are stored, and what comes
 * back for a bad index. A copy's storage key joins the item's index and the category's name. It is
 * set when the catalogue is created, so later renumbering of the item does not reach it. Levels
 * live in the copy and are written to the store under that key.
 */
#include "game/shop/ShopCore.h"

#include <gtest/gtest.h>

#include "tests/game/shop/ShopTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

class ShopCoreTest : public ShopTest {
protected:
    // A catalogue of the given items' lockable items (indexes as given, no registry) and
    // categories, created in one build.
    ShopCore& Catalogue(std::vector<int32_t> indexes, std::vector<Upgrade> categories) {
        Build([&](Runtime& rt) {
            auto& core = rt.CreateObject("shop core").Add<ShopCore>();
            core.upgradeList = std::move(categories);
            for (int32_t index : indexes) {
                auto& lock = rt.CreateObject("item").Add<LockItem>();
                lock.typeLock = TypeOfLock::Shop;
                lock.lockOnStart = true;
                lock.itemIndex = index;
                ShopItem entry;
                entry.item = Ref<LockItem>(lock);
                core.shopItems.push_back(entry);
            }
            shop.core = Ref<ShopCore>(core);
        });
        return *shop.core;
    }
};

TEST_F(ShopCoreTest, EveryShopItemGetsItsOwnCopyOfEveryTemplateOnCreation) {
    ShopCore& core = Catalogue({12, 7}, {Category("Armor"), Category("Speed")});
    EXPECT_TRUE(ShopCore::Instance == shop.core);
    ASSERT_EQ(core.shopItems.size(), 2u);
    for (ShopItem& item : core.shopItems) {
        ASSERT_EQ(item.itemUpgrades.size(), 2u);
        EXPECT_EQ(item.itemUpgrades[0].name, "Armor");
        EXPECT_EQ(item.itemUpgrades[1].name, "Speed");
    }
    // The key is ShopItem, the item's index, the category's name and _LVL, so index 12 with Speed
    // gives ShopItem12_Speed_LVL.
    EXPECT_EQ(core.shopItems[0].itemUpgrades[1].prefKey, "ShopItem12_Speed_LVL");
    EXPECT_EQ(core.shopItems[1].itemUpgrades[0].prefKey, "ShopItem7_Armor_LVL");
    EXPECT_EQ(core.upgradeList[0].prefKey, "test") << "the templates stay templates";

    // Two steps up from 0 give level 2 in item 12's Armor copy; item 7 stays at 0 because it
    // shares neither the copy nor the key.
    core.shopItems[0].UpgradeByIndex(0);
    core.shopItems[0].UpgradeByIndex(0);
    EXPECT_EQ(core.shopItems[0].itemUpgrades[0].lvl, 2);
    EXPECT_EQ(core.shopItems[1].itemUpgrades[0].lvl, 0) << "levels are kept per shop item";
    EXPECT_EQ(store().GetInt("ShopItem12_Armor_LVL"), 2);
}

TEST_F(ShopCoreTest, TwoItemsWithOneIndexReadOneLevelButKeepSeparateCopies) {
    // Stored before the catalogue exists, as levels are read at creation. Both items build the key
    // ShopItem4_Armor_LVL and start at 3; lowering one to 2 does not refresh the other's copy.
    store().SetInt("ShopItem4_Armor_LVL", 3);
    ShopCore& core = Catalogue({4, 4}, {Category("Armor")});
    EXPECT_EQ(core.shopItems[0].itemUpgrades[0].lvl, 3);
    EXPECT_EQ(core.shopItems[1].itemUpgrades[0].lvl, 3);
    core.shopItems[0].DowngradeByIndex(0);
    EXPECT_EQ(core.shopItems[0].itemUpgrades[0].lvl, 2);
    EXPECT_EQ(core.shopItems[1].itemUpgrades[0].lvl, 3);
}

TEST_F(ShopCoreTest, ResultIndexesAreTheItemIndexThenTheLevels) {
    store().SetInt("ShopItem12_Armor_LVL", 1);
    store().SetInt("ShopItem12_Colour_LVL", 3);
    ShopCore& core = Catalogue({12}, {Category("Armor"), Category("Speed"),
                                      Category("Colour", UpgradeLvlUpType::CustomLvl)});
    // Item index 12 comes first, then the levels in category order: Armor 1 and Colour 3 from the
    // store, Speed 0 with nothing stored.
    EXPECT_THAT(core.GetResultIndexesByIndex(0), ElementsAre(12, 1, 0, 3));
    EXPECT_THAT(core.shopItems[0].GetResultIndexes(), ElementsAre(12, 1, 0, 3));
    EXPECT_EQ(core.GetShopItemByIndex(0), &core.shopItems[0]);
}

TEST_F(ShopCoreTest, CopiesAlreadyPresentStayInFront) {
    ShopItem item;
    Upgrade earlier = Category("Earlier");
    item.itemUpgrades.push_back(earlier);
    // Init appends after what the list already holds. With no lockable item attached, the key
    // takes -1 as its index.
    item.Init({Category("Armor")});
    ASSERT_EQ(item.itemUpgrades.size(), 2u);
    EXPECT_EQ(item.itemUpgrades[0].name, "Earlier");
    EXPECT_EQ(item.itemUpgrades[1].prefKey, "ShopItem-1_Armor_LVL") << "a free item";
}

TEST_F(ShopCoreTest, OutOfRangeIndexesAreReportedAndAnsweredNeutrally) {
    // Armor goes up to level 5 but has icons for just 3 levels, so icon index 3 is within the
    // level range and still past the icon array.
    ShopCore& core = Catalogue({12}, {Category("Armor", UpgradeLvlUpType::CustomLvl, 5, 0, 3)});
    ShopItem& item = core.shopItems[0];
    // Moves the level off its starting 0, so that a stray change in a case below would be noticed.
    // The save count is taken afterwards to leave this call's own save out.
    item.SetUpgradeLvlByIndex(0, 2);
    const size_t saves = store().SaveCount();
    log.Clear();

    struct Case {
        const char* call;
        std::function<bool()> neutral;
        const char* line;
    };
    const char* noCategory = "Shop item 12 has no upgrade category 1";
    // Calls that return nothing report true here; for them the error line, the final level and the
    // save count carry the check.
    const Case cases[] = {
        {"type", [&] { return item.GetLvlUpTypeByIndex(1) == UpgradeLvlUpType::IncrementLvl; },
         noCategory},
        {"status",
         [&] { return item.UpgradeLvlStatusByIndex(-2, 0) == UpgradeButtonStatus::Locked; },
         "Shop item 12 has no upgrade category -2"},
        {"price", [&] { return item.GetUpgradeLvlPriceByIndex(1, 0) == 0; }, noCategory},
        {"upgrade", [&] { return item.GetUpgradeByIndex(1) == nullptr; }, noCategory},
        {"icon of a category", [&] { return item.GetUpgradeIconByIndex(1, 0).iconOn.empty(); },
         noCategory},
        {"icon past the array",
         [&] {
             UpgradeIcons icons = item.GetUpgradeIconByIndex(0, 3);
             return icons.iconOn.empty() && icons.iconOff.empty();
         },
         "Upgrade Armor of shop item 12 has no icons for level 3"},
        {"icon below the array", [&] { return item.GetUpgradeIconByIndex(0, -1).iconOff.empty(); },
         "Upgrade Armor of shop item 12 has no icons for level -1"},
        {"up",
         [&] {
             item.UpgradeByIndex(1);
             return true;
         },
         noCategory},
        {"down",
         [&] {
             item.DowngradeByIndex(1);
             return true;
         },
         noCategory},
        {"set",
         [&] {
             item.SetUpgradeLvlByIndex(1, 4);
             return true;
         },
         noCategory},
        {"results", [&] { return core.GetResultIndexesByIndex(1).empty(); },
         "ShopCore has no shop item at position 1"},
        {"shop item", [&] { return core.GetShopItemByIndex(-1) == nullptr; },
         "ShopCore has no shop item at position -1"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the exact comparison also fails on a second error line.
        log.Clear();
        EXPECT_TRUE(c.neutral()) << c.call;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.line}) << c.call;
    }
    EXPECT_EQ(item.itemUpgrades[0].lvl, 2) << "the level changes touched nothing";
    EXPECT_EQ(store().SaveCount(), saves);
    EXPECT_EQ(item.GetUpgradeIconByIndex(0, 2).iconOn, "Armor2on") << "the last entry is there";
}

// The catalogue reads each lockable item's index at its own creation: whether the economy
// controller's registry has renumbered the items by then decides the keys.
class CreationOrderTest : public ShopTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CreationOrderTest, TheKeysTakeTheIndexTheItemHoldsWhenTheCatalogueIsCreated) {
    const bool controllerFirst = GetParam();
    Build([&](Runtime& rt) {
        auto& lock = rt.CreateObject("item").Add<LockItem>();
        lock.typeLock = TypeOfLock::Shop;
        lock.lockOnStart = true;
        lock.itemIndex = 40;  // the designer's number, before the registry's
        auto addController = [&] {
            AddController(rt, [&](RewardedVideoController& c) {
                // One list with one item in it: the registry hands that item index 1.
                c.lockItems.resize(1);
                c.lockItems[0].listItems.push_back(ListItem{Ref<LockItem>(lock)});
            });
        };
        if (controllerFirst) addController();
        auto& core = rt.CreateObject("shop core").Add<ShopCore>();
        core.upgradeList = {Category("Armor")};
        ShopItem entry;
        entry.item = Ref<LockItem>(lock);
        core.shopItems.push_back(entry);
        shop.core = Ref<ShopCore>(core);
        // Added after the catalogue, the controller renumbers the item from 40 to 1 once the
        // copies already have their keys.
        if (!controllerFirst) addController();
    });
    // The creation order thus decides where levels are looked up: a level saved under one of these
    // keys is not found under the other.
    EXPECT_EQ(shop.core->shopItems[0].itemUpgrades[0].prefKey,
              controllerFirst ? "ShopItem1_Armor_LVL" : "ShopItem40_Armor_LVL");
    EXPECT_EQ(shop.core->shopItems[0].item->itemIndex, 1) << "the registry's number either way";
}

// Bool runs the test with false and with true; the lambda names the two runs after the creation
// order.
INSTANTIATE_TEST_SUITE_P(BothOrders, CreationOrderTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "ControllerFirst" : "CatalogueFirst";
});

}  // namespace
}  // namespace silkline::testing

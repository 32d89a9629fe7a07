/*
 * Runs the rewarded video controller in small scenes and checks what comes out in its fields, the
 * labels, the store and the log. A scene's builder wires lock items into lockItems; when the scene
 * is created, the items are numbered and priced, their purchase keys are read, the video reward is
 * raised and the balance is set. Later tests call the controller directly for currency, time text,
 * the current lock item and the overlays. Whatever creation reads, such as stored keys, has to be
 * in place before Build, and the loops over start-up cases call Restart first so that one case's
 * store does not reach the next.
 */
#include "game/economy/RewardedVideoController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/locale/Locale.h"
#include "tests/game/economy/EconomyTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

// The ends of the balance's range. They also serve as extreme table indexes, where the bounds
// check itself must not overflow.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Adds no state of its own; it only gives these tests their own suite name on top of the shared
// fixture.
class RewardedVideoControllerTest : public EconomyTest {};

// ---------------------------------------------------------------- the registry

enum class Order { ControllerFirst, ItemsFirst };

// Runs its tests once per creation order. An item created before the controller can load before
// the registry has numbered it, so indexes, prices and store keys have to come out the same both
// ways.
class RegistryTest : public EconomyTest, public ::testing::WithParamInterface<Order> {
protected:
    // Two groups of three shop items each, as in the designer's usual layout.
    void BuildTwoShopGroups(bool autogenerate) {
        // Capturing by reference works because Build loads the scene before it returns, while
        // autogenerate is still alive.
        Build([&](Runtime& rt) {
            if (GetParam() == Order::ControllerFirst) AddController(rt);
            for (int g = 0; g < 2; ++g) {
                for (int k = 0; k < 3; ++k) {
                    // 77 matches none of the generated prices, so a test can tell whether the
                    // registry replaced it.
                    items.emplace_back(AddItem(rt, "item" + std::to_string(g) + std::to_string(k),
                                               {.type = TypeOfLock::Shop, .price = 77}));
                }
            }
            if (GetParam() == Order::ItemsFirst) AddController(rt);
            // With ControllerFirst the items do not exist yet when AddController runs, so the
            // registry is filled here for both orders. It still has to happen inside the builder,
            // because the objects are created when the builder returns.
            controller().autogenerateShopPrices = autogenerate;
            controller().lockItems.resize(2);
            for (int g = 0; g < 2; ++g) {
                for (int k = 0; k < 3; ++k) {
                    controller().lockItems[g].listItems.push_back(ListItem{items[g * 3 + k]});
                    // The designer's value, which the registry overwrites.
                    controller().lockItems[g].listItems.back().useMultiplier = false;
                }
            }
        });
    }

    // Flat list in registry order: group g, place k is items[g * 3 + k], so items[3] opens the
    // second group.
    std::vector<Ref<LockItem>> items;
};

// Covers the numbering of groups shorter than the multiplier table. Positions start at 2 and grow
// by ten per group. The shop number is one less here because no entry is empty.
TEST_P(RegistryTest, GivesIndexesMultipliersAndPricesByPosition) {
    BuildTwoShopGroups(true);
    std::vector<int32_t> real, index, price;
    for (const auto& item : items) {
        real.push_back(item->realIndex);
        index.push_back(item->itemIndex);
        price.push_back(item->price);
    }
    EXPECT_THAT(real, ElementsAre(2, 3, 4, 12, 13, 14));
    EXPECT_THAT(index, ElementsAre(1, 2, 3, 11, 12, 13));
    // The expected prices fit n * (1000 * m + 500) - 500, where n counts from 1 inside the group
    // and m is the entry's multiplier. For n = 2 and m = 1.25 that is 2 * 1750 - 500 = 3000, and
    // for n = 3 it is 4750. The second group starts at 1000 again although its shop numbers start
    // at 11.
    EXPECT_THAT(price, ElementsAre(1000, 3000, 4750, 1000, 3000, 4750));

    const auto& entries = controller().lockItems[0].listItems;
    // An entry takes its multiplier from the table by its place in the group, not by realIndex:
    // places 0, 1 and 2 give 1, 1.25 and 1.25.
    EXPECT_THAT(
        (std::vector<float>{entries[0].multiplier, entries[1].multiplier, entries[2].multiplier}),
        ElementsAre(1.0f, 1.25f, 1.25f));
    EXPECT_EQ(entries[2].price, 4750) << "priced with its multiplier, whatever the designer set";
    for (const auto& group : controller().lockItems) {
        for (const auto& entry : group.listItems)
            EXPECT_TRUE(entry.useMultiplier);
    }
    // The groups are joined into one list in registry order, so index 3 is the first item of the
    // second group.
    EXPECT_EQ(controller().ShopItems().size(), 6u);
    EXPECT_TRUE(controller().ShopItems()[3] == items[3]);
}

TEST_P(RegistryTest, WithoutAutogenerationPricesStayTheItemsOwn) {
    BuildTwoShopGroups(false);
    for (const auto& item : items)
        EXPECT_EQ(item->price, 77);
    // The entry's own price is filled in only when prices are generated. Numbering does not depend
    // on that switch, so the third item still gets shop number 3.
    EXPECT_EQ(controller().lockItems[0].listItems[1].price, 0);
    EXPECT_EQ(items[2]->itemIndex, 3);
}

TEST_P(RegistryTest, AShopItemMeetsTheKeyOfItsShopNumberAtEveryLoadAndPurchase) {
    store().SetInt("shopitem_keys_version", 2);  // no earlier version's keys to read
    store().SetInt("shopitem_1_quantity", 1);    // the first item's shop number
    BuildTwoShopGroups(true);
    const LockItem& first = *items[0];
    EXPECT_EQ(first.StoreKey(), "shopitem_1_quantity");
    EXPECT_TRUE(first.available);
    EXPECT_EQ(first.realIndex, 2) << "the position still chooses the multiplier badge";
    EXPECT_FALSE(items[1]->available) << "its key, \"2\", is not the first item's";
    EXPECT_EQ(store().GetInt("shopitem_2_quantity", -1), 0);
    // One owned item adds a quarter of the base reward of 2000, that is 500.
    EXPECT_EQ(controller().videoRewardAmount, 2500);

    // Bought right after the start, before any other initialisation: the same key.
    store().SetInt("shopcurrency", 0);
    // Setting the field directly gives the player enough for the second item, whose generated
    // price is 3000.
    controller().currency = 10000;
    items[1]->Buy();
    EXPECT_EQ(store().GetInt("shopitem_2_quantity"), 1);
    EXPECT_EQ(store().GetInt("shopitem_3_quantity"), 0) << "no other item's key";
    // Hiding and showing the item makes it initialise again. The key has to stay the same, or the
    // purchase just made would seem lost.
    items[1]->Object().Hide();
    items[1]->Object().Show();
    EXPECT_EQ(items[1]->StoreKey(), "shopitem_2_quantity");
    EXPECT_TRUE(items[1]->available);
    EXPECT_FALSE(items[2]->available);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, RegistryTest,
                         ::testing::Values(Order::ControllerFirst, Order::ItemsFirst),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, and GoogleTest
                             // needs it to be unique and free of spaces and punctuation.
                             return info.param == Order::ControllerFirst ? "ControllerFirst"
                                                                         : "ItemsFirst";
                         });

// Stores as the earlier versions left them. There, an item loaded before the registry build
// (ItemsFirst) was applied under the key of its registry position, and a purchase made before its
// next initialisation was stored there; an item that the registry loaded first (ControllerFirst)
// only read that key. The later initialisations used the shop number. Positions 2, 3, 4 and
// 12, 13, 14; shop numbers 1, 2, 3 and 11, 12, 13.
struct OldStoreCase {
    const char* name;
    Order order;
    std::vector<const char*> ones;  // the keys holding 1; the other position keys hold 0
    std::vector<int> owned;         // the items owned once loaded by this version
};

// Shows which items a stored 1 buys when position keys and shop-number keys overlap. Key 2 is the
// position of item 0 and the shop number of item 1, so both are granted. Key 14 is the position of
// item 5 and no item's shop number, so it can only mean item 5.
TEST_F(RewardedVideoControllerTest, EveryPurchaseOfAnEarlierVersionThatCanBeToldApartIsKept) {
    const std::vector<OldStoreCase> cases = {
        // The first item bought right after the start: its position key, which is also the
        // second item's shop-number key. Which of the two was paid for cannot be told.
        {"first bought early", Order::ItemsFirst, {"shopitem_2_quantity"}, {0, 1}},
        // The last item's position key is nobody's shop number.
        {"last bought early", Order::ItemsFirst, {"shopitem_4_quantity"}, {2}},
        {"last of group 1 bought early", Order::ItemsFirst, {"shopitem_14_quantity"}, {5}},
        // Bought after a later initialisation: already under its shop number.
        {"first bought late", Order::ItemsFirst, {"shopitem_1_quantity"}, {0}},
        {"group 1: the second bought late or the first early",
         Order::ItemsFirst,
         {"shopitem_12_quantity"},
         {4, 3}},
        // Never written under a position key: every 1 is an item's own.
        {"registry first", Order::ControllerFirst, {"shopitem_2_quantity"}, {1}},
        {"registry first, last", Order::ControllerFirst, {"shopitem_4_quantity"}, {}},
    };
    // A fresh store per case is essential: loading writes shopitem_keys_version, and a version
    // left by the previous case would keep the position keys from being read again.
    for (const OldStoreCase& c : cases) {
        Restart();
        InstallWallClock();
        // Zeros go under the position keys first, then the case's ones on top. Keys 1 and 11 are
        // shop numbers but not positions, so they stay absent unless a case sets them.
        for (const char* key :
             {"shopitem_2_quantity", "shopitem_3_quantity", "shopitem_4_quantity",
              "shopitem_12_quantity", "shopitem_13_quantity", "shopitem_14_quantity"})
            store().SetInt(key, 0);
        for (const char* key : c.ones)
            store().SetInt(key, 1);
        std::vector<Ref<LockItem>> items;
        Build([&](Runtime& rt) {
            // Creation order alone can change the outcome for the same store. With only key 2 set,
            // items created first give items 0 and 1, while a controller created first gives item
            // 1 alone.
            if (c.order == Order::ControllerFirst) AddController(rt);
            for (int i = 0; i < 6; ++i)
                items.emplace_back(AddItem(rt, "item" + std::to_string(i), {}));
            if (c.order == Order::ItemsFirst) AddController(rt);
            controller().lockItems.resize(2);
            for (int i = 0; i < 6; ++i)
                controller().lockItems[i / 3].listItems.push_back(ListItem{items[i]});
        });
        std::vector<int> owned;
        for (int i = 0; i < 6; ++i) {
            if (items[i]->available) owned.push_back(i);
        }
        std::vector<int> expected = c.owned;
        // The owned list is collected in ascending order, but a case may list its items as the
        // story goes, such as 4 before 3.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(owned, expected) << c.name;
        // The version has to be recorded even when nothing was carried over, so that the next load
        // uses shop numbers alone.
        EXPECT_EQ(store().GetInt("shopitem_keys_version"), 2) << c.name;
        // What the player sees stays so: the next initialisation reads the same keys.
        for (int i = 0; i < 6; ++i) {
            items[i]->Object().Hide();
            items[i]->Object().Show();
            EXPECT_EQ(items[i]->available,
                      std::find(expected.begin(), expected.end(), i) != expected.end())
                << c.name << ", item " << i;
        }
    }
}

// Guards the carry-over against running twice. Key 2 is both the first item's position and the
// second item's shop number, so a second pass would turn a purchase of the second item into a gift
// of the first.
TEST_F(RewardedVideoControllerTest, TheOldKeysAreReadOnlyOnce) {
    store().SetInt("shopitem_4_quantity", 1);  // the third item, bought early in an old version
    std::vector<Ref<LockItem>> items;
    auto build = [&] {
        // The refs point into the previous scene, so they are dropped before the new one is built.
        items.clear();
        Build([&](Runtime& rt) {
            for (int i = 0; i < 3; ++i)
                items.emplace_back(AddItem(rt, "item" + std::to_string(i), {}));
            AddController(rt);
            controller().lockItems.resize(1);
            for (const Ref<LockItem>& item : items)
                controller().lockItems[0].listItems.push_back(ListItem{item});
        });
    };
    build();
    EXPECT_TRUE(items[2]->available);
    // The message names both keys: position key 4 is the source, shop-number key 3 the target
    // under which the purchase is found from now on.
    EXPECT_EQ(log.Count("The purchase stored under shopitem_4_quantity is kept under "
                        "shopitem_3_quantity"),
              1u);

    // This version's purchase of the second item is stored under "2", the first item's old
    // position key: it buys the second item alone.
    controller().currency = 5000;
    // The item costs the helper's default price of 100, as prices are not generated here, so 5000
    // is enough.
    items[1]->Buy();
    RestartKeepingStore();
    // Cleared so that the last check sees only the second load, which must carry nothing over and
    // so log nothing at Info level.
    log.Clear();
    build();
    EXPECT_FALSE(items[0]->available);
    EXPECT_TRUE(items[1]->available);
    EXPECT_TRUE(items[2]->available);
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
}

// Nine entries against a table of seven. Without the offset, positions start at 1 and shop numbers
// at 0, and so does the n in the price. The first item's price is then held at 0, and the second
// costs 1 * (1000 * 1.25 + 500) - 500 = 1250.
TEST_F(RewardedVideoControllerTest, AGroupAsLongAsTheTableHasNoOffsetAndItsFirstShopItemIsFree) {
    std::vector<Ref<LockItem>> items;
    Build([&](Runtime& rt) {
        AddController(rt, [](auto& c) { c.autogenerateShopPrices = true; });
        controller().lockItems.resize(1);
        for (int k = 0; k < 9; ++k) {
            items.emplace_back(AddItem(rt, "item" + std::to_string(k), {}));
            controller().lockItems[0].listItems.push_back(ListItem{items.back()});
            // 9 does not occur in the table, so it shows which entries were overwritten: place 6
            // gets the table's last value, 5, while places 7 and 8 keep 9.
            controller().lockItems[0].listItems.back().multiplier = 9.0f;
        }
    });
    EXPECT_EQ(items[0]->realIndex, 1);
    EXPECT_EQ(items[0]->itemIndex, 0);
    EXPECT_EQ(items[0]->price, 0) << "n = 0 would make the price -500";
    EXPECT_EQ(items[1]->price, 1250);  // n = 1 with the second multiplier, 1.25
    EXPECT_EQ(items[2]->price, 3000);
    EXPECT_EQ(items[8]->realIndex, 9);
    // The entries past the table keep their own multiplier.
    EXPECT_EQ(controller().lockItems[0].listItems[6].multiplier, 5.0f);
    EXPECT_EQ(controller().lockItems[0].listItems[7].multiplier, 9.0f);
    // One message for each entry past the table, here places 7 and 8.
    EXPECT_EQ(log.Count("LockItems array length more than ItemsRewardMultiplier array length!! "
                        "LockItems array #0"),
              2u);
}

TEST_F(RewardedVideoControllerTest, WithoutMultipliersEveryEntryPricesWithFactorOne) {
    std::vector<Ref<LockItem>> items;
    Build([&](Runtime& rt) {
        for (int k = 0; k < 3; ++k)
            items.emplace_back(AddItem(rt, "item", {}));
        // The callback works on its argument c because rig.controller is set only after the
        // callback returns. The items are created before it, so it can list them at once.
        AddController(rt, [&](auto& c) {
            c.dontUseMultipliers = true;
            c.autogenerateShopPrices = true;
            c.lockItems.resize(1);
            for (auto& item : items) {
                c.lockItems[0].listItems.push_back(ListItem{item});
                c.lockItems[0].listItems.back().useMultiplier = true;
            }
        });
    });
    // With factor 1 the price grows by 1500 per place: 1000, 2500, 4000.
    EXPECT_EQ(items[0]->price, 1000);
    EXPECT_EQ(items[1]->price, 2500);
    EXPECT_EQ(items[2]->price, 4000);
    for (const auto& entry : controller().lockItems[0].listItems)
        EXPECT_FALSE(entry.useMultiplier);
    // The table value is still copied into the entry; the entry's useMultiplier flag is what is
    // switched off.
    EXPECT_EQ(controller().lockItems[0].listItems[1].multiplier, 1.25f);
}

// The switch wins over a filled list: the item keeps the designer's index 42 and realIndex 0, and
// the empty shop list leaves the reward at its base. No error about an empty registry may appear
// either.
TEST_F(RewardedVideoControllerTest, NoLockItemsLeavesTheRegistryAlone) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        item = Ref<LockItem>(AddItem(rt, "item", {.index = 42}));
        AddController(rt, [&](auto& c) {
            c.noLockItems = true;
            c.lockItems.resize(1);
            c.lockItems[0].listItems.push_back(ListItem{item});
        });
    });
    EXPECT_EQ(item->itemIndex, 42);
    EXPECT_EQ(item->realIndex, 0);
    EXPECT_TRUE(controller().ShopItems().empty());
    EXPECT_EQ(controller().videoRewardAmount, 2000);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Start-up has to carry on past the error and still fill the labels. The designer's 5 does not
// become the balance, because useCustomCurrency is not set and nothing is stored.
TEST_F(RewardedVideoControllerTest, AnEmptyRegistryIsAnErrorAndTheGameGoesOn) {
    Build([&](Runtime& rt) { AddController(rt, [](auto& c) { c.currency = 5; }); });
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Lock items array is empty!"));
    EXPECT_EQ(rig.reward->text, "+2000");
    EXPECT_EQ(rig.currency->text, "0");
}

TEST_F(RewardedVideoControllerTest, AnEntryWithoutItemIsSkippedButKeepsItsPlace) {
    Ref<LockItem> after;
    Build([&](Runtime& rt) {
        AddController(rt);
        after = Ref<LockItem>(AddItem(rt, "after", {}));
        controller().lockItems.resize(1);
        controller().lockItems[0].listItems = {ListItem{}, ListItem{after}};
    });
    // The empty entry counts for the position but not for the shop number. The item therefore gets
    // realIndex 3 rather than 2, yet itemIndex 1, as if it were the group's first.
    EXPECT_EQ(after->realIndex, 3);
    EXPECT_EQ(after->itemIndex, 1);
    EXPECT_EQ(log.Count("Lock items array #0 entry #0 has no lock item!"), 1u);
}

TEST_F(RewardedVideoControllerTest, EveryUnlockedShopItemRaisesTheVideoReward) {
    struct Case {
        int32_t base;
        int unlocked;
        int32_t expected;
    };
    // The expected raises fit a quarter of the base per owned item, cut to whole hundreds from 100
    // up and to whole tens below. For 99 a quarter is 24, which gives 20 and a reward of 119; for
    // 100 it is 25, which gives nothing.
    for (const Case& c : {Case{2000, 2, 3000}, Case{2000, 0, 2000}, Case{90, 3, 150},
                          Case{99, 1, 119}, Case{100, 1, 100}, Case{7, 2, 7}}) {
        SCOPED_TRACE(::testing::Message() << c.base << " with " << c.unlocked << " unlocked");
        Restart();
        store().SetInt("shopitem_keys_version", 2);
        for (int k = 0; k < c.unlocked; ++k)
            store().SetInt("shopitem_" + std::to_string(k + 1) + "_quantity", 1);
        Build([&](Runtime& rt) {
            std::vector<Ref<LockItem>> items;
            for (int k = 0; k < 3; ++k)
                items.emplace_back(AddItem(rt, "item", {}));
            AddController(rt, [&](auto& controller) {
                controller.videoRewardAmount = c.base;
                controller.lockItems.resize(1);
                for (auto& item : items)
                    controller.lockItems[0].listItems.push_back(ListItem{item});
            });
        });
        EXPECT_EQ(controller().videoRewardAmount, c.expected);
        EXPECT_EQ(rig.reward->text, "+" + std::to_string(c.expected));
        // The free reward is a plain integer quarter of the designer's base, 90 / 4 = 22, and does
        // not grow with the owned items.
        EXPECT_EQ(controller().freeRewardAmount, c.base / 4);
    }
}

// ---------------------------------------------------------------- start-up

TEST_F(RewardedVideoControllerTest, TheStartingBalance) {
    struct Case {
        const char* name;
        bool hasStored;
        int32_t stored;
        bool debug;
        bool custom;
        int32_t designer;
        int32_t balance;
        bool keyAfter;
    };
    // Whether the key exists, not its value, decides who counts as new, so a returning player with
    // 0 gets no second starting grant. The debug grant looks at the balance instead: it applies at
    // 0 and leaves a balance of 5 alone.
    const Case cases[] = {
        {"new player, starting grant", false, 0, false, true, 300, 300, true},
        {"new player, no grant", false, 0, false, false, 300, 0, false},
        {"returning player", true, 1234, false, true, 300, 1234, true},
        {"returning player with nothing left", true, 0, false, true, 300, 0, true},
        {"debug with an empty purse", true, 0, true, true, 300, 100000, true},
        {"debug, new player: the debug grant wins", false, 0, true, true, 300, 100000, true},
        {"debug with money", true, 5, true, false, 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.hasStored) store().SetInt("shopcurrency", c.stored);
        Build([&](Runtime& rt) {
            AddController(rt, [&](auto& controller) {
                controller.debug = c.debug;
                controller.useCustomCurrency = c.custom;
                controller.currency = c.designer;
            });
        });
        EXPECT_EQ(controller().currency, c.balance);
        EXPECT_EQ(rig.currency->text, std::to_string(c.balance));
        // A new player without a grant leaves no key behind and therefore still counts as new at
        // the next start.
        EXPECT_EQ(store().HasKey("shopcurrency"), c.keyAfter);
        if (c.keyAfter) {
            EXPECT_EQ(store().GetInt("shopcurrency"), c.balance);
        }
        EXPECT_EQ(store().SaveCount(), 0u) << "the balance is set, never saved explicitly";
    }
}

TEST_F(RewardedVideoControllerTest, WithoutRewardedVideosTheControllerHidesItselfAndNeverStarts) {
    struct Case {
        bool facade;
        bool videos;
        bool shown;
    };
    // The controller hides only when a facade is present and has rewarded videos off. Having no
    // facade at all counts as allowed.
    for (const Case& c :
         {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "facade " << c.facade << ", videos " << c.videos);
        Restart();
        int loads = 0;
        // Subscribed before the scene is built, so the load event cannot fire unnoticed.
        RewardedVideoController::OnRewardedVideoControllerLoad.Subscribe(
            Handler<>::Lambda([&] { ++loads; }));
        store().SetInt("shopcurrency", 70);
        Build([&](Runtime& rt) {
            // The facade is added first, so that it already exists when the controller is added.
            if (c.facade) AddAds(rt, c.videos);
            AddController(rt);
        });
        // The load event belongs to the controller's start, which needs frames to run. A
        // controller that hid itself on creation never gets there, so the count stays 0.
        RunFor(0.1);
        EXPECT_EQ(controller().Object().IsShown(), c.shown);
        EXPECT_EQ(loads, c.shown ? 1 : 0);
        // The rest of the start-up ran all the same.
        EXPECT_EQ(controller().currency, 70);
        EXPECT_TRUE(RewardedVideoController::Instance == rig.controller);
    }
}

TEST_F(RewardedVideoControllerTest, StartsWithASoundSourceOfItsOwnHeardEverywhere) {
    Build([&](Runtime& rt) { AddController(rt); });
    auto* source = controller().Object().Find<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->Spatial());
    controller().PlaySound(Ref<AudioClip>(success.get()));
    ASSERT_EQ(audio().Plays().size(), 1u);
    EXPECT_EQ(audio().Plays()[0].source, "controller");
    EXPECT_FALSE(audio().Plays()[0].settings.spatial);
}

TEST_F(RewardedVideoControllerTest, TheNewestControllerIsTheInstance) {
    Build([&](Runtime& rt) {
        AddController(rt);
        AddController(rt);
    });
    // The second AddController call overwrote the rig, so rig.controller is the later of the two.
    EXPECT_TRUE(RewardedVideoController::Instance == rig.controller);
}

// ---------------------------------------------------------------- currency

TEST_F(RewardedVideoControllerTest, AddCurrencyScalesByTheMultiplierAtTheIndex) {
    struct Case {
        int32_t value;
        int32_t index;
        bool noMultipliers;
        int32_t added;
        int32_t returned;
    };
    // Indexes outside the table, such as -1, 7 and -5, mean factor 1. The case of 3 at index 1
    // must come out whole: cutting the product 3.75 or the factor 1.25 gives 3 either way.
    // Negative values are scaled as well, so -100 at index 6 takes away 500.
    const Case cases[] = {
        {100, 3, false, 200, 200},     {100, -1, false, 100, 100},   {100, 7, false, 100, 100},
        {3, 1, false, 3, 3},           {100, 3, true, 100, 100},     {100, -5, false, 100, 100},
        {-250, -1, false, -250, -250}, {-100, 6, false, -500, -500},
    };
    Build([&](Runtime& rt) { AddController(rt); });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "AddCurrency(" << c.value << ", " << c.index << ")");
        controller().dontUseMultipliers = c.noMultipliers;
        controller().currency = 1000;
        // The return value is the scaled amount, not the new balance.
        EXPECT_EQ(controller().AddCurrency(c.value, c.index), c.returned);
        EXPECT_EQ(controller().currency, 1000 + c.added);
        EXPECT_EQ(store().GetInt("shopcurrency"), 1000 + c.added);
        EXPECT_EQ(rig.currency->text, std::to_string(1000 + c.added));
    }
}

TEST_F(RewardedVideoControllerTest, TheBalanceSaturatesInsteadOfWrapping) {
    struct Case {
        int32_t start;
        int32_t value;
        int32_t index;
        int32_t balance;
        int32_t returned;
    };
    // The scaled amount and the balance are each held within the 32-bit range. The returned amount
    // is what was scaled, even if less of it fits: from kMax - 10, adding 100 returns 100 although
    // the balance rises by only 10.
    const Case cases[] = {
        {kMax - 10, 100, -1, kMax, 100},
        {0, kMax, 6, kMax, kMax},  // 5 times the range is held at its end
        {kMax, kMax, 6, kMax, kMax},
        {kMin + 10, -100, -1, kMin, -100},
        {0, kMin, 4, kMin, kMin},
    };
    Build([&](Runtime& rt) { AddController(rt); });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.value << " at " << c.index);
        controller().currency = c.start;
        EXPECT_EQ(controller().AddCurrency(c.value, c.index), c.returned);
        EXPECT_EQ(controller().currency, c.balance);
        EXPECT_EQ(store().GetInt("shopcurrency"), c.balance);
    }
    // NaN has no valid conversion to an integer, so it must be caught before the cast. The reward
    // then counts as 0 and the balance stays at 10.
    controller().itemsRewardMultiplier[2] = std::numeric_limits<float>::quiet_NaN();
    controller().currency = 10;
    EXPECT_EQ(controller().AddCurrency(50, 2), 0) << "a NaN multiplier pays nothing";
    EXPECT_EQ(controller().currency, 10);
}

TEST_F(RewardedVideoControllerTest, CanBuyAndTheDirectRewards) {
    Build([&](Runtime& rt) { AddController(rt); });
    controller().currency = 100;
    EXPECT_TRUE(controller().CanBuy(100));
    EXPECT_FALSE(controller().CanBuy(101));
    controller().FreeReward();
    // The free reward is a quarter of the default video reward, 2000 / 4 = 500. With no items
    // registered, the video reward itself stays at 2000.
    EXPECT_EQ(controller().currency, 600);
    controller().VideoReward();
    EXPECT_EQ(controller().currency, 2600);
    EXPECT_EQ(store().GetInt("shopcurrency"), 2600);
}

TEST_F(RewardedVideoControllerTest, TheMultiplierByIndexIsTruncatedAndOneOutsideTheTable) {
    Build([&](Runtime& rt) { AddController(rt); });
    // This lookup returns whole factors, so 1.25 at index 1 reads as 1. Indexes outside the table
    // also give 1, which leaves a product unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},  {1, 1}, {3, 2},    {6, 5},
                                                 {-1, 1}, {7, 1}, {kMax, 1}, {kMin, 1}};
    for (auto [index, expected] : cases)
        EXPECT_EQ(controller().GetItemRewardMultiplierByIndex(index), expected) << index;
}

TEST(SecondsToTimeTest, HoursAndMinutesAboveAnHourMinutesAndSecondsBelow) {
    const float inf = std::numeric_limits<float>::infinity();
    // The hour form starts strictly above 3600 seconds, so 3600 itself still reads as 60 minutes.
    // Fractions are cut, and negative values stay in the minute form with the sign on each nonzero
    // part: -65 splits into -1 minute and -5 seconds. At the upper end, 2147483647 seconds are
    // 596523 hours and 847 seconds, hence 14 minutes.
    const std::pair<float, const char*> cases[] = {
        {125.0f, "2m:05s"},
        {3600.0f, "60m:00s"},
        {3600.5f, "1h:00m"},
        {7325.0f, "2h:02m"},
        {59.9f, "0m:59s"},
        {-30.0f, "0m:-30s"},
        {0.0f, "0m:00s"},
        {5.0f, "0m:05s"},
        {-65.0f, "-1m:-05s"},
        {7199.9f, "1h:59m"},
        {86400.0f, "24h:00m"},
        {-7200.0f, "-120m:00s"},
        // Outside the 32-bit range the count is held at its ends; NaN counts as nothing.
        {inf, "596523h:14m"},
        {1e12f, "596523h:14m"},
        {-inf, "-35791394m:-08s"},
        {std::nanf(""), "0m:00s"},
    };
    for (auto [seconds, expected] : cases)
        EXPECT_EQ(RewardedVideoController::SecondsToTime(seconds), expected) << seconds;
}

// ---------------------------------------------------------------- current lock item

TEST_F(RewardedVideoControllerTest, AGlobalItemInChargeGivesWayInsteadOfBeingReplaced) {
    Ref<LockItem> a, b, local;
    Build([&](Runtime& rt) {
        AddController(rt);
        a = Ref<LockItem>(AddItem(rt, "a", {.global = true, .shown = false}));
        b = Ref<LockItem>(AddItem(rt, "b", {.global = true, .shown = false}));
        local = Ref<LockItem>(AddItem(rt, "local", {.shown = false}));
    });
    controller().SetLockItem(*a);
    EXPECT_TRUE(controller().currentLockItem == a);
    // While a global item holds the slot, the first call with another item only empties it; the
    // second call takes it. Callers cannot assume that the item they passed is now the current
    // one.
    controller().SetLockItem(*b);
    EXPECT_FALSE(controller().currentLockItem);
    controller().SetLockItem(*b);
    EXPECT_TRUE(controller().currentLockItem == b);

    // Items without the global lock are simply replaced.
    controller().ClearLockItem();
    // What counts is the item in charge, not the newcomer: a local one is replaced at once, even
    // by a global item.
    controller().SetLockItem(*local);
    controller().SetLockItem(*a);
    EXPECT_TRUE(controller().currentLockItem == a);
}

TEST_F(RewardedVideoControllerTest, AShopItemFillsThePriceLabelsASimpleOneWaitsForTheVideo) {
    Ref<LockItem> shop, simple;
    Build([&](Runtime& rt) {
        AddController(rt);
        shop = Ref<LockItem>(AddItem(rt, "shop", {.price = 4750, .shown = false}));
        simple = Ref<LockItem>(AddItem(rt, "simple", {.type = TypeOfLock::Simple, .shown = false}));
    });
    // Contains finds a subscription by comparing handlers, so these are built from the same object
    // and method that the controller is expected to subscribe.
    const Handler<> shopUnlock(shop.Get(), &LockItem::Unlock);
    const Handler<> simpleUnlock(simple.Get(), &LockItem::Unlock);

    controller().SetLockItem(*shop);
    EXPECT_EQ(rig.price->text, "4750");
    EXPECT_EQ(rig.buyPrice->text, "-4750");
    EXPECT_FALSE(AdsManager::OnRewardedVideoShown.Contains(shopUnlock));

    controller().SetLockItem(*simple);
    EXPECT_TRUE(AdsManager::OnRewardedVideoShown.Contains(simpleUnlock));
    EXPECT_EQ(rig.price->text, "4750") << "a simple item leaves the price alone";
    // Clearing must also unsubscribe the item, or the next video shown would unlock an item that
    // is no longer current.
    controller().ClearLockItem();
    EXPECT_FALSE(AdsManager::OnRewardedVideoShown.Contains(simpleUnlock));
    EXPECT_FALSE(controller().currentLockItem);
}

TEST_F(RewardedVideoControllerTest, TheBadgeShowsTheMultiplierOfThePositionInTheLocalesForm) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {.shown = false}));
    });
    struct Case {
        int32_t realIndex;
        const char* separator;
        const char* text;
        bool shown;
    };
    // The badge reads the table at realIndex - 1: position 3 gives index 2 and 1.25, position 5
    // gives index 4 and a plain 3. Positions 1 and 8 give indexes 0 and 7, which show no badge.
    const Case cases[] = {
        {3, ".", "1.25", true},
        {3, ",", "1,25", true},
        {5, ",", "3", true},
        // Outside positions 1 to 6 the badge is left as it was.
        {1, ".", "before", false},
        {8, ".", "before", false},
        {0, ".", "before", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "realIndex " << c.realIndex << c.separator);
        Locale::Current().SetDecimalSeparator(c.separator);
        // Text and visibility are reset for each case, so a badge that is left alone can be told
        // from one that was written again.
        rig.multiplier->text = "before";
        rig.badge->Hide();
        item->realIndex = c.realIndex;
        controller().ClearLockItem();
        controller().SetLockItem(*item);
        EXPECT_EQ(rig.multiplier->text, c.text);
        EXPECT_EQ(rig.badge->IsShownSelf(), c.shown);
    }
    // Without multipliers, or without a badge, nothing is shown.
    controller().dontUseMultipliers = true;
    item->realIndex = 3;
    controller().SetLockItem(*item);
    EXPECT_FALSE(rig.badge->IsShownSelf());
    controller().dontUseMultipliers = false;
    // The controller is handed only the label, never the badge object, which is the label's
    // parent. Without the label, both setting an item and closing the overlay have to cope with
    // having no badge to reach.
    controller().multiplierLabel.Reset();
    controller().SetLockItem(*item);
    controller().CloseLockUI(TypeOfLock::Shop);
    EXPECT_FALSE(rig.badge->IsShownSelf());
}

TEST_F(RewardedVideoControllerTest, WithoutMultipliersTheBadgeIsHiddenFromTheStart) {
    Build([&](Runtime& rt) {
        AddController(rt, [](auto& c) { c.dontUseMultipliers = true; });
        // Shown after the controller is added, so the hiding has to come from the controller's
        // initialisation and not from the rig, which creates the badge hidden.
        rig.badge->Show();
    });
    EXPECT_FALSE(rig.badge->IsShownSelf());
}

TEST_F(RewardedVideoControllerTest, TheSharedOverlaysShowWhileLockedAndCloseWithTheBadge) {
    Build([&](Runtime& rt) { AddController(rt); });
    // The second argument says whether the item is unlocked, so false shows the overlay. The two
    // overlays are independent: hiding the shop one leaves the simple one up.
    controller().UpdateLockUI(TypeOfLock::Shop, false);
    EXPECT_TRUE(rig.shopLockUI->IsShownSelf());
    EXPECT_FALSE(rig.simpleLockUI->IsShownSelf());
    controller().UpdateLockUI(TypeOfLock::Simple, false);
    EXPECT_TRUE(rig.simpleLockUI->IsShownSelf());
    controller().UpdateLockUI(TypeOfLock::Shop, true);
    EXPECT_FALSE(rig.shopLockUI->IsShownSelf());

    rig.badge->Show();
    // Closing hides the badge whichever type is passed, so no multiplier stays on screen without
    // its overlay.
    controller().CloseLockUI(TypeOfLock::Simple);
    EXPECT_FALSE(rig.simpleLockUI->IsShownSelf());
    EXPECT_FALSE(rig.badge->IsShownSelf());
}

}  // namespace
}  // namespace silkline::testing

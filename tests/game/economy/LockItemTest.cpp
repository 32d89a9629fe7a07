/*
 * Follows a LockItem from loading its stored state to being unlocked by a purchase or a rewarded
 * video. Build creates the scene, and each enabled item loads then; a further InitLockItem applies
 * the state to the overlay and the store. That further call comes from start-up when the item is
 * in the controller's lists, and from the test itself or a reward event otherwise. Unlocking
 * writes the store, hides the item's own overlay and raises OnLockItemUnlock, which the fixture
 * counts. The current item, the shared overlays and the dialogs belong to the controller the item
 * took at start-up.
 */
#include "game/economy/LockItem.h"

#include <gtest/gtest.h>

#include "tests/game/economy/EconomyTest.h"

namespace silkline::testing {
namespace {

// The unlock event is shared by all items, so the counter covers every item a test builds, not one
// in particular.
class LockItemTest : public EconomyTest {
protected:
    LockItemTest() {
        LockItem::OnLockItemUnlock.Subscribe(Handler<>::Lambda([this] { ++unlockEvents; }));
    }
    int unlockEvents = 0;
};

// ---------------------------------------------------------------- start-up, in both orders

enum class Order { ControllerFirst, ItemsFirst };

// One stored value and starting overlay, followed by what must be left once start-up is over.
struct StartCase {
    const char* name;
    bool lockOnStart;
    int stored;  // -1: no key
    bool overlayBefore;
    bool available;
    int storedAfter;
    bool overlayAfter;
    int unlockEvents;
};

class LockItemStartTest : public LockItemTest,
                          public ::testing::WithParamInterface<std::tuple<Order, StartCase>> {};

TEST_P(LockItemStartTest, TheSecondInitialisationAppliesTheStoredState) {
    const auto [order, c] = GetParam();
    // Has to come before Build, because the item loads its state while the scene is created.
    if (c.stored >= 0) store().SetInt("lockitem_2", c.stored);
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        if (order == Order::ControllerFirst) AddController(rt);
        item = Ref<LockItem>(
            AddItem(rt, "item", {.type = TypeOfLock::Simple, .lockOnStart = c.lockOnStart}));
        Overlay(*item).SetShown(c.overlayBefore);
        if (order == Order::ItemsFirst) AddController(rt);
        // Filled last, since one order has no item yet when the controller is made and the other
        // has no controller yet when the item is made. It is still in time, as nothing starts
        // before the builder returns. Being listed is what gives the item its second
        // initialisation during start-up.
        controller().lockItems.resize(1);
        controller().lockItems[0].listItems.push_back(ListItem{item});
    });
    EXPECT_TRUE(item->isInitialized);
    EXPECT_EQ(item->StoreKey(), "lockitem_2");
    EXPECT_EQ(item->available, c.available);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store().GetInt("lockitem_2", -1), c.storedAfter);
    EXPECT_EQ(Overlay(*item).IsShownSelf(), c.overlayAfter);
    EXPECT_EQ(unlockEvents, c.unlockEvents);
    EXPECT_TRUE(item->RVC == rig.controller);
    EXPECT_EQ(store().SaveCount(), 0u);
}

// Only a stored 1 counts as available, so 2 is read as locked and overwritten with 0. An item
// without lockOnStart that finds 0 goes through a real unlock: 1 is stored, the overlay is hidden
// and one event is raised. The available item starts with its overlay shown and must keep it,
// which proves that nothing is applied to it.
const StartCase kStartCases[] = {
    {"FreshItemThatStaysLocked", true, -1, false, false, 0, true, 0},
    {"ItemsWithoutLockOnStartUnlockThemselves", false, 0, true, true, 1, false, 1},
    {"AnAvailableItemIsLeftAlone", true, 1, true, true, 1, true, 0},
    {"AnyOtherValueReadsAsLocked", true, 2, false, false, 0, true, 0},
};

INSTANTIATE_TEST_SUITE_P(BothOrders, LockItemStartTest,
                         ::testing::Combine(::testing::Values(Order::ControllerFirst,
                                                              Order::ItemsFirst),
                                            ::testing::ValuesIn(kStartCases)),
                         [](const auto& info) {
                             // Test names must be unique and free of spaces, so order and case are
                             // joined, as in ControllerFirst_FreshItemThatStaysLocked.
                             return std::string(std::get<0>(info.param) == Order::ControllerFirst
                                                    ? "ControllerFirst"
                                                    : "ItemsFirst") +
                                    "_" + std::get<1>(info.param).name;
                         });

class GlobalItemStartTest : public LockItemTest, public ::testing::WithParamInterface<Order> {};

TEST_P(GlobalItemStartTest, ALockedGlobalItemBecomesCurrentAndShowsTheSharedOverlay) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        if (GetParam() == Order::ControllerFirst) AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {.type = TypeOfLock::Simple, .global = true}));
        if (GetParam() == Order::ItemsFirst) AddController(rt);
        controller().lockItems.resize(1);
        controller().lockItems[0].listItems.push_back(ListItem{item});
    });
    EXPECT_TRUE(controller().currentLockItem == item);
    EXPECT_TRUE(rig.simpleLockUI->IsShownSelf());
    EXPECT_TRUE(Overlay(*item).IsShownSelf()) << "a global item leaves its own overlay alone";
    // Handlers compare by object and method, so a newly built one finds the subscription the item
    // made.
    EXPECT_TRUE(
        AdsManager::OnRewardedVideoShown.Contains(Handler<>(item.Get(), &LockItem::Unlock)));
    EXPECT_TRUE(
        AdsManager::OnRewardedVideoShown.Contains(Handler<>(item.Get(), &LockItem::InitLockItem)));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, GlobalItemStartTest,
                         ::testing::Values(Order::ControllerFirst, Order::ItemsFirst),
                         [](const auto& info) {
                             return info.param == Order::ControllerFirst ? "ControllerFirst"
                                                                         : "ItemsFirst";
                         });

// ---------------------------------------------------------------- single items

TEST_F(LockItemTest, TheFirstInitialisationOnlyLoads) {
    store().SetInt("shopitem_5_quantity", 0);
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {.index = 5}));
    });
    EXPECT_TRUE(item->isInitialized);
    EXPECT_FALSE(item->available);
    EXPECT_TRUE(Overlay(*item).IsShownSelf());
    // Hiding the overlay and storing 7 undoes what the build left, so a frame that applied the
    // state late would show up in either. The explicit call then does both: the overlay returns
    // and the locked item writes 0 over the 7.
    Overlay(*item).Hide();
    store().SetInt("shopitem_5_quantity", 7);
    Step();
    EXPECT_FALSE(Overlay(*item).IsShownSelf()) << "nothing applied the state yet";
    EXPECT_EQ(store().GetInt("shopitem_5_quantity"), 7);

    item->InitLockItem();
    EXPECT_TRUE(Overlay(*item).IsShownSelf());
    EXPECT_EQ(store().GetInt("shopitem_5_quantity"), 0);
}

TEST_F(LockItemTest, TheKeyIsRebuiltFromTheCurrentIndexEveryTime) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {.index = 5}));
    });
    EXPECT_EQ(item->StoreKey(), "shopitem_5_quantity");
    item->itemIndex = 9;
    item->InitLockItem();
    EXPECT_EQ(item->StoreKey(), "shopitem_9_quantity");
    EXPECT_EQ(store().GetInt("shopitem_9_quantity", -1), 0);
    item->Unlock();
    EXPECT_EQ(store().GetInt("shopitem_9_quantity"), 1);
    // The first initialisation only read under index 5, so that key was never created.
    EXPECT_FALSE(store().HasKey("shopitem_5_quantity"));
}

TEST_F(LockItemTest, BuyTakesThePriceOnlyWhenTheBalanceCoversIt) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {.index = 4, .price = 100}));
    });
    item->InitLockItem();
    // One short of the price: nothing is taken, unlocked or written. With exactly 100 the purchase
    // goes through and leaves 0, so the balance may equal the price.
    controller().currency = 99;
    item->Buy();
    EXPECT_EQ(controller().currency, 99);
    EXPECT_FALSE(item->available);
    EXPECT_EQ(unlockEvents, 0);
    EXPECT_FALSE(store().HasKey("shopcurrency"));

    controller().currency = 100;
    item->Buy();
    EXPECT_EQ(controller().currency, 0);
    EXPECT_EQ(store().GetInt("shopcurrency", -1), 0);
    EXPECT_TRUE(item->available);
    EXPECT_EQ(store().GetInt("shopitem_4_quantity"), 1);
    EXPECT_FALSE(Overlay(*item).IsShownSelf());
    EXPECT_EQ(unlockEvents, 1);
    EXPECT_TRUE(Sounds().empty()) << "the dialog plays the sounds, not the item";
}

TEST_F(LockItemTest, UnlockAndLockWriteAndShowEveryTime) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {.type = TypeOfLock::Simple, .index = 3}));
    });
    // Subscribed by hand, as an open Simple dialog would have done; Unlock has to remove it, or a
    // later video would unlock the item again.
    AdsManager::OnRewardedVideoShown.Subscribe(item.Get(), &LockItem::Unlock);
    item->Unlock();
    item->Unlock();
    EXPECT_EQ(unlockEvents, 2) << "an available item unlocks again";
    EXPECT_FALSE(
        AdsManager::OnRewardedVideoShown.Contains(Handler<>(item.Get(), &LockItem::Unlock)));
    item->Lock();
    EXPECT_FALSE(item->available);
    EXPECT_EQ(store().GetInt("lockitem_3", -1), 0);
    EXPECT_TRUE(Overlay(*item).IsShownSelf());
}

TEST_F(LockItemTest, AnItemWithoutItsOwnOverlayWarnsOnEveryUpdate) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {}));
        item->localLockUI.Reset();
    });
    item->InitLockItem();
    item->Unlock();
    // One warning from InitLockItem and one from Unlock; loading during the build gives none.
    EXPECT_EQ(log.Count("Item's local LockUI not found!"), 2u);
    EXPECT_TRUE(item->available);
}

TEST_F(LockItemTest, DisablingAnyItemHidesTheSharedOverlayOfItsKindAndClearsTheCurrentItem) {
    Ref<LockItem> current, local;
    Build([&](Runtime& rt) {
        AddController(rt);
        current = Ref<LockItem>(AddItem(rt, "current", {.shown = false}));
        local = Ref<LockItem>(AddItem(rt, "local", {.type = TypeOfLock::Simple}));
    });
    controller().SetLockItem(*current);
    rig.simpleLockUI->Show();
    rig.shopLockUI->Show();
    rig.badge->Show();
    // The hidden item is Simple while the current one is a Shop item. The Simple overlay and the
    // badge go, the Shop overlay stays, and the current item is cleared although it is not the one
    // being disabled.
    local->Object().Hide();
    EXPECT_FALSE(rig.simpleLockUI->IsShownSelf());
    EXPECT_TRUE(rig.shopLockUI->IsShownSelf());
    EXPECT_FALSE(rig.badge->IsShownSelf());
    EXPECT_FALSE(controller().currentLockItem) << "whichever item it was";
}

TEST_F(LockItemTest, AGlobalItemReloadsOnEveryEarnedVideoWhileEnabled) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(
            AddItem(rt, "item", {.type = TypeOfLock::Shop, .global = true, .index = 6}));
    });
    const Handler<> reload(item.Get(), &LockItem::InitLockItem);
    EXPECT_TRUE(AdsManager::OnRewardedVideoShown.Contains(reload));
    // A reward earned elsewhere: the item reloads and applies what the store says now.
    store().SetInt("shopitem_6_quantity", 1);
    // The build only loaded this unlisted item, so the shared overlay was never shown. The reload
    // reads the 1 and makes the item current without touching that overlay.
    AdsManager::OnRewardedVideoShown.Raise();
    EXPECT_TRUE(item->available);
    EXPECT_TRUE(controller().currentLockItem == item);
    EXPECT_FALSE(rig.shopLockUI->IsShownSelf()) << "left as it was: an available item";

    item->Object().Hide();
    EXPECT_FALSE(AdsManager::OnRewardedVideoShown.Contains(reload));
    EXPECT_FALSE(controller().currentLockItem);
}

TEST_F(LockItemTest, TheLockDialogOfItsKindOpensOnTheTap) {
    Ref<LockItem> shop, simple;
    Build([&](Runtime& rt) {
        AddController(rt);
        shop = Ref<LockItem>(AddItem(rt, "shop", {.price = 3000}));
        simple = Ref<LockItem>(AddItem(rt, "simple", {.type = TypeOfLock::Simple}));
    });
    shop->ShowLockDialog();
    EXPECT_TRUE(rig.shopDialog->IsShownSelf());
    EXPECT_FALSE(rig.simpleDialog->IsShownSelf());
    EXPECT_EQ(rig.price->text, "3000");
    EXPECT_TRUE(controller().currentLockItem == shop);

    // A Simple item is unlocked by a video, so opening its dialog also subscribes its Unlock to
    // the video event.
    simple->ShowLockDialog();
    EXPECT_TRUE(rig.simpleDialog->IsShownSelf());
    EXPECT_TRUE(controller().currentLockItem == simple);
    EXPECT_TRUE(
        AdsManager::OnRewardedVideoShown.Contains(Handler<>(simple.Get(), &LockItem::Unlock)));
}

TEST_F(LockItemTest, TheTapOpensTheDialogOfTheControllerTheItemTookNotOfANewerOne) {
    Ref<LockItem> item;
    Ref<RewardedVideoController> older;
    Ref<SceneObject> olderDialog;
    Build([&](Runtime& rt) {
        // The second AddController overwrites rig, so the first controller and its dialog are
        // copied out here. The item is created between the two and therefore takes the older one,
        // although Instance ends up as the newer.
        older = AddController(rt).controller;
        olderDialog = rig.shopDialog;
        item = Ref<LockItem>(AddItem(rt, "item", {.price = 3000}));
        AddController(rt);
    });
    ASSERT_TRUE(RewardedVideoController::Instance == rig.controller);
    ASSERT_TRUE(item->RVC == older);
    item->ShowLockDialog();
    EXPECT_TRUE(older->currentLockItem == item);
    EXPECT_TRUE(olderDialog->IsShownSelf());
    EXPECT_FALSE(controller().currentLockItem);
    EXPECT_FALSE(rig.shopDialog->IsShownSelf());
}

TEST_F(LockItemTest, WithoutAControllerTheItemGoesQuietly) {
    Ref<LockItem> item;
    // Without a controller there is no balance to buy from, so the item stays locked, yet
    // InitLockItem still stores its 0.
    Build([&](Runtime& rt) { item = Ref<LockItem>(AddItem(rt, "item", {.global = true})); });
    item->ShowLockDialog();
    item->InitLockItem();
    item->Buy();
    item->Object().Hide();
    EXPECT_FALSE(item->available);
    EXPECT_EQ(store().GetInt("shopitem_0_quantity", -1), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LockItemTest, AnItemThatNeverLoadedStillWritesUnderItsOwnKey) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddController(rt);
        item = Ref<LockItem>(
            AddItem(rt, "item", {.type = TypeOfLock::Simple, .index = 8, .shown = false}));
    });
    // The item was built hidden and has not loaded, so Unlock has to work out the key itself.
    item->Unlock();
    EXPECT_EQ(store().GetInt("lockitem_8"), 1);
    EXPECT_FALSE(store().HasKey(""));
}

TEST_F(LockItemTest, ADestroyedItemIsNeverUnlockedByALaterReward) {
    Ref<LockItem> item;
    Build([&](Runtime& rt) {
        AddAds(rt);
        AddController(rt);
        item = Ref<LockItem>(AddItem(rt, "item", {.type = TypeOfLock::Simple, .index = 3}));
    });
    ads->Register();
    item->ShowLockDialog();
    controller().SimpleLockDialogYes();
    // Without a video really on show the checks below would pass for nothing. The item is
    // destroyed between the start of the video and its reward, while its Unlock is still
    // subscribed, and the event must then skip it.
    ASSERT_TRUE(ads->IsVideoOnShow());
    runtime().DestroyNow(item->Object());
    ads->WatchVideo();
    EXPECT_FALSE(store().HasKey("lockitem_3"));
    EXPECT_EQ(unlockEvents, 0);
}

}  // namespace
}  // namespace silkline::testing

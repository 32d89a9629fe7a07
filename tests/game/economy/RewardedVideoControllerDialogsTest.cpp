/*
 * Takes the lock and reward dialogs from opening to outcome and checks who is paid, unlocked or
 * still registered afterwards. An item or reward button opens its dialog and puts itself in
 * charge; the controller's Yes call then buys, pays or requests a video, which the scripted
 * provider ends with or without a reward. The result travels through two static events:
 * OnRewardedVideoShown carries the unlock or payment and the success sound,
 * OnRewardedVideoShown_Lock the deny sound, and both close the dialogs. Controller, items and
 * buttons share these events, so several tests check that a handler left from an earlier offer
 * does not answer a later video.
 */
#include <gtest/gtest.h>

#include "game/economy/RewardedVideoController.h"
#include "tests/game/economy/EconomyTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

// The controller's dialogs with a registered scripted provider, a registry of one shop item and
// one simple item, and a free and a video reward button.
class DialogsTest : public EconomyTest {
protected:
    // The balance goes into the store before the build because the controller reads "shopcurrency"
    // while it starts. With withAds false there is no facade at all, which differs from a facade
    // that has no video to show. The reward indexes 1 and 2 become part of the store keys
    // "timebaseditem_1" and "timebaseditem_2".
    void SetUpScene(bool withAds = true, int32_t balance = 0) {
        store().SetInt("shopcurrency", balance);
        Build([&](Runtime& rt) {
            if (withAds) AddAds(rt);
            shop = Ref<LockItem>(AddItem(rt, "shop", {.type = TypeOfLock::Shop, .price = 1000}));
            simple = Ref<LockItem>(AddItem(rt, "simple", {.type = TypeOfLock::Simple}));
            free =
                Ref<TimeBasedItem>(AddReward(rt, "free", {.type = TypeOfReward::Free, .index = 1}));
            video = Ref<TimeBasedItem>(
                AddReward(rt, "video", {.type = TypeOfReward::Video, .index = 2}));
            AddController(rt, [&](auto& c) {
                c.lockItems.resize(1);
                c.lockItems[0].listItems = {ListItem{shop}, ListItem{simple}};
            });
        });
        if (withAds) ads->Register();
        Play(kFrame);  // the reward buttons start
        // The event belongs to the class, not to one item, so the counter sees unlocks of the shop
        // item and the simple item alike.
        LockItem::OnLockItemUnlock.Subscribe(Handler<>::Lambda([this] { ++unlockEvents; }));
    }

    bool Open(const Ref<SceneObject>& dialog) const { return dialog->IsShownSelf(); }

    // These point into the current scene, so a test that calls Restart and builds its own scene
    // has to assign the ones it uses again.
    Ref<LockItem> shop, simple;
    Ref<TimeBasedItem> free, video;
    int unlockEvents = 0;
};

TEST_F(DialogsTest, TheEightHandlersComeWithTheControllerAndGoWhenItIsDisabled) {
    SetUpScene();
    // Four on each event make the eight. No dialog has been opened yet, so no item or button has
    // added a registration of its own.
    EXPECT_EQ(AdsManager::OnRewardedVideoShown.Count(), 4u);
    EXPECT_EQ(AdsManager::OnRewardedVideoShown_Lock.Count(), 4u);

    rig.simpleDialog->Show();
    rig.shopDialog->Show();
    rig.rewardDialog->Show();
    // The dialogs were shown directly, with no item in charge, so the sound and the closing come
    // from the controller's own handlers.
    AdsManager::OnRewardedVideoShown_Lock.Raise();
    EXPECT_THAT(Sounds(), ElementsAre("deny"));
    EXPECT_FALSE(Open(rig.simpleDialog) || Open(rig.shopDialog) || Open(rig.rewardDialog));

    rig.shopDialog->Show();
    AdsManager::OnRewardedVideoShown.Raise();
    EXPECT_THAT(Sounds(), ElementsAre("deny", "success"));
    EXPECT_FALSE(Open(rig.shopDialog));

    // Removing what the facade already dropped changes nothing.
    AdsManager::OnRewardedVideoShown.Clear();
    // After the Clear above, hiding the controller still has its handlers on the lock event to
    // remove.
    controller().Object().Hide();
    EXPECT_EQ(AdsManager::OnRewardedVideoShown.Count(), 0u);
    EXPECT_EQ(AdsManager::OnRewardedVideoShown_Lock.Count(), 0u);
}

TEST_F(DialogsTest, ASimpleItemIsUnlockedByAnEarnedVideo) {
    SetUpScene();
    simple->ShowLockDialog();
    ASSERT_TRUE(Open(rig.simpleDialog));
    // Yes only starts the video. The item stays locked until the provider reports the reward.
    controller().SimpleLockDialogYes();
    ASSERT_TRUE(ads->IsVideoOnShow());
    EXPECT_TRUE(Open(rig.simpleDialog)) << "open until the facade's events close it";

    // The unlock, the store entry and the closing of the dialog all belong to the grant; they are
    // checked before the video itself is closed.
    ads->GrantReward();
    EXPECT_TRUE(simple->available);
    EXPECT_EQ(store().GetInt(simple->StoreKey()), 1);
    EXPECT_EQ(unlockEvents, 1);
    EXPECT_FALSE(Open(rig.simpleDialog));
    EXPECT_FALSE(controller().currentLockItem);
    ads->CloseVideo();
    // An earned video leaves two deny sounds after the success sound, one more than a video closed
    // without a reward.
    EXPECT_THAT(Sounds(), ElementsAre("success", "deny", "deny"));
    EXPECT_EQ(AdsManager::OnRewardedVideoShown.Count(), 0u) << "every registration was dropped";
}

TEST_F(DialogsTest, AVideoClosedWithoutRewardUnlocksNothing) {
    SetUpScene();
    simple->ShowLockDialog();
    controller().SimpleLockDialogYes();
    // Closing without a grant goes through the lock event alone, so the dialog closes but the
    // item's Unlock is not called.
    ads->CloseVideo();
    EXPECT_FALSE(simple->available);
    EXPECT_THAT(Sounds(), ElementsAre("deny"));
    EXPECT_FALSE(Open(rig.simpleDialog));
}

TEST_F(DialogsTest, WithoutAFacadeTheVideoRequestIsOnlyALogLine) {
    SetUpScene(false);
    simple->ShowLockDialog();
    controller().SimpleLockDialogYes();
    EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre("Video Show"));
    // No facade means no event, and the events are what would have closed the dialog.
    EXPECT_TRUE(Open(rig.simpleDialog));
    EXPECT_FALSE(simple->available);
}

TEST_F(DialogsTest, ARequestThatFindsNoVideoLeavesTheDialogAndItsRegistrations) {
    // Two ways for a facade to exist and still show nothing: it was never registered, or it is
    // registered while its provider has no video ready.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "no video ready" : "facade not initialised");
        Restart();
        InstallWallClock();
        Build([&](Runtime& rt) {
            AddAds(rt);
            AddController(rt);
            simple = Ref<LockItem>(AddItem(rt, "simple", {.type = TypeOfLock::Simple}));
        });
        if (registered) {
            ads->rewardedAvailable = false;
            ads->Register();
        }
        simple->ShowLockDialog();
        controller().SimpleLockDialogYes();
        EXPECT_FALSE(ads->IsVideoOnShow());
        EXPECT_TRUE(Open(rig.simpleDialog));
        // A handler built from the same object and method equals the registered one, so it can be
        // used to look the registration up.
        EXPECT_TRUE(
            AdsManager::OnRewardedVideoShown.Contains(Handler<>(simple.Get(), &LockItem::Unlock)));
        // The failed request left the item in charge, so cancelling is what takes its Unlock off
        // the event. Otherwise a later video could still unlock it.
        controller().CloseSimpleLockDialog();
        EXPECT_FALSE(
            AdsManager::OnRewardedVideoShown.Contains(Handler<>(simple.Get(), &LockItem::Unlock)));
    }
}

TEST_F(DialogsTest, APurchaseTheBalanceDoesNotCoverOnlyPlaysTheDenySound) {
    // One below the price of 1000, so the comparison is tested right at its edge.
    SetUpScene(true, 999);
    shop->ShowLockDialog();
    controller().ShopLockDialogYes();
    EXPECT_THAT(Sounds(), ElementsAre("deny"));
    EXPECT_EQ(controller().currency, 999);
    EXPECT_FALSE(shop->available);
    EXPECT_TRUE(Open(rig.shopDialog));
    // The default of -1 tells a stored 0 from a missing key: the locked item has written its
    // state.
    EXPECT_EQ(store().GetInt(shop->StoreKey(), -1), 0);
    EXPECT_EQ(controller().videoRewardAmount, 2000);
}

TEST_F(DialogsTest, APurchaseThatIsCoveredBuysAndRaisesTheVideoReward) {
    // Exactly the price: 1000 - 1000 leaves 0, which must still count as covered.
    SetUpScene(true, 1000);
    shop->ShowLockDialog();
    EXPECT_EQ(rig.price->text, "1000");
    EXPECT_EQ(rig.buyPrice->text, "-1000");
    controller().ShopLockDialogYes();
    EXPECT_FALSE(Open(rig.shopDialog));
    EXPECT_EQ(controller().currency, 0);
    EXPECT_EQ(store().GetInt("shopcurrency", -1), 0);
    EXPECT_EQ(rig.currency->text, "0");
    EXPECT_TRUE(shop->available);
    EXPECT_EQ(store().GetInt(shop->StoreKey()), 1);
    // One more unlocked shop item adds 500 to the base of 2000, and the label follows at once.
    EXPECT_EQ(controller().videoRewardAmount, 2500);
    EXPECT_EQ(rig.reward->text, "+2500");
    EXPECT_THAT(Sounds(), ElementsAre("success"));
    EXPECT_EQ(unlockEvents, 1);
}

TEST_F(DialogsTest, ConfirmingWithNothingToActOnDoesNothing) {
    SetUpScene(true, 5000);
    // Showing the dialog object itself, instead of going through ShowLockDialog, leaves the
    // controller without a current item.
    rig.shopDialog->Show();
    controller().ShopLockDialogYes();
    EXPECT_TRUE(Open(rig.shopDialog));
    EXPECT_EQ(controller().currency, 5000);

    simple->ShowLockDialog();
    controller().CloseSimpleLockDialog();
    controller().SetLockItem(*shop);
    // Called without a reward button, so there is a reward type but no timed item to pay. Yes must
    // then leave the dialog, the balance and the current lock item as they are.
    controller().ShowRewardDialog(TypeOfReward::Free);
    controller().RewardDialogYes();
    EXPECT_TRUE(Open(rig.rewardDialog));
    EXPECT_TRUE(controller().currentLockItem == shop);
    EXPECT_EQ(controller().currency, 5000);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(DialogsTest, AFreeRewardIsPaidAtOnceAndTheLockItemComesBackUnregistered) {
    SetUpScene();
    simple->ShowLockDialog();
    controller().CloseSimpleLockDialog();
    // Puts the item in charge with its Unlock registered while its dialog stays closed, the state
    // a reward dialog can find when it opens.
    controller().SetLockItem(*simple);
    const Handler<> unlock(simple.Get(), &LockItem::Unlock);
    ASSERT_TRUE(AdsManager::OnRewardedVideoShown.Contains(unlock));

    free->ShowUserDialog();
    EXPECT_TRUE(Open(rig.rewardDialog));
    EXPECT_EQ(rig.reward->text, "+500");
    EXPECT_EQ(controller().CurrentRewardType(), TypeOfReward::Free);
    controller().RewardDialogYes();
    // A free reward is a quarter of the video reward, 2000 / 4 = 500, and is paid inside the Yes
    // call without any video.
    EXPECT_EQ(controller().currency, 500);
    EXPECT_THAT(Sounds(), ElementsAre("success"));
    EXPECT_FALSE(Open(rig.rewardDialog));
    EXPECT_FALSE(free->available);
    EXPECT_TRUE(store().HasKey("timebaseditem_1"));
    EXPECT_TRUE(controller().currentLockItem == simple);
    // The item is current again but no longer listens, so a later video does not unlock it by
    // accident.
    EXPECT_FALSE(AdsManager::OnRewardedVideoShown.Contains(unlock));
    EXPECT_FALSE(controller().CurrentTimeBasedItem());
}

TEST_F(DialogsTest, AVideoRewardIsPaidWhenTheRewardIsEarned) {
    SetUpScene();
    simple->ShowLockDialog();
    controller().CloseSimpleLockDialog();
    controller().SetLockItem(*simple);
    video->ShowUserDialog();
    EXPECT_EQ(rig.reward->text, "+2000");
    controller().RewardDialogYes();
    // Clearing the item also drops its Unlock from the event that is about to pay the timed
    // reward. Left registered, one video would both pay and unlock.
    EXPECT_FALSE(controller().currentLockItem) << "cleared until an item sets itself again";
    EXPECT_EQ(controller().currency, 0);
    ads->WatchVideo();
    EXPECT_EQ(controller().currency, 2000);
    EXPECT_FALSE(video->available);
    EXPECT_FALSE(simple->available) << "the reward did not unlock the item";
    EXPECT_FALSE(Open(rig.rewardDialog));
}

TEST_F(DialogsTest, WithoutAFacadeAVideoRewardPaysNothing) {
    SetUpScene(false);
    video->ShowUserDialog();
    // The request ends in the log line, so the reward stays available and can be claimed later.
    controller().RewardDialogYes();
    EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre("Video Show"));
    EXPECT_EQ(controller().currency, 0);
    EXPECT_TRUE(video->available);
}

TEST_F(DialogsTest, AnUnlockVideoNeverPaysAPendingTimedReward) {
    SetUpScene();
    video->ShowUserDialog();  // opened, then left for the lock dialog
    simple->ShowLockDialog();
    controller().SimpleLockDialogYes();
    // Confirming the unlock gives up the timed item. Both would otherwise answer the same event,
    // and the video would unlock the item and pay 2000 as well.
    EXPECT_FALSE(controller().CurrentTimeBasedItem());
    ads->WatchVideo();
    EXPECT_TRUE(simple->available);
    EXPECT_EQ(controller().currency, 0);
    EXPECT_TRUE(video->available);
}

TEST_F(DialogsTest, TheControllersOwnSuccessSoundServesTheFirstVideoOnly) {
    SetUpScene();
    video->ShowUserDialog();
    controller().RewardDialogYes();
    ads->WatchVideo();
    EXPECT_THAT(Sounds(), ElementsAre("success", "deny", "deny"));

    // Leaves only the sounds of the second video to compare.
    audio().ClearRecord();
    simple->ShowLockDialog();
    controller().SimpleLockDialogYes();
    ads->WatchVideo();
    EXPECT_TRUE(simple->available);
    // The first earned video emptied OnRewardedVideoShown, including the controller's success
    // sound. The second request registers only what it needs, and the deny sounds still come from
    // the lock event.
    EXPECT_THAT(Sounds(), ElementsAre("deny", "deny"));
    EXPECT_FALSE(Open(rig.simpleDialog));
}

TEST_F(DialogsTest, ClosingTheDialogs) {
    SetUpScene();
    // The simple dialog forgets an item without the global lock, but not a global one.
    simple->ShowLockDialog();
    controller().CloseSimpleLockDialog();
    EXPECT_FALSE(controller().currentLockItem);
    simple->useGlobalLock = true;
    controller().SetLockItem(*simple);
    controller().CloseSimpleLockDialog();
    EXPECT_TRUE(controller().currentLockItem == simple);
    simple->useGlobalLock = false;

    // The shop dialog keeps its item; the reward dialog forgets its timed item.
    controller().ClearLockItem();
    shop->ShowLockDialog();
    controller().CloseShopLockDialog();
    EXPECT_TRUE(controller().currentLockItem == shop);
    free->ShowUserDialog();
    const Handler<> pay(free.Get(), &TimeBasedItem::OnVideoShown);
    EXPECT_TRUE(AdsManager::OnRewardedVideoShown.Contains(pay));
    // Cancelling has to take the payment handler off too, or the next video would pay an offer the
    // player turned down.
    controller().CloseRewardDialog();
    EXPECT_FALSE(AdsManager::OnRewardedVideoShown.Contains(pay));
    EXPECT_FALSE(Open(rig.rewardDialog));
}

TEST_F(DialogsTest, OnlyTheLastOfferIsPaidWhenTheDialogWasNotClosedBetween) {
    SetUpScene();
    Ref<LockItem> other;
    free->ShowUserDialog();
    // The second offer replaces the first while the dialog is still open. If both stayed
    // registered, the video would pay 2000 + 500 = 2500.
    video->ShowUserDialog();
    controller().RewardDialogYes();
    ads->WatchVideo();
    EXPECT_EQ(controller().currency, 2000) << "the free reward was not paid by the video";
    EXPECT_TRUE(free->available);

    // The same for two simple items: the video unlocks the one the player confirmed.
    Restart();
    InstallWallClock();
    Build([&](Runtime& rt) {
        AddAds(rt);
        AddController(rt);
        simple = Ref<LockItem>(AddItem(rt, "simple", {.type = TypeOfLock::Simple, .index = 1}));
        other = Ref<LockItem>(AddItem(rt, "other", {.type = TypeOfLock::Simple, .index = 2}));
    });
    ads->Register();
    simple->ShowLockDialog();
    // The same dialog now belongs to the second item, so Yes acts on that one.
    other->ShowLockDialog();
    controller().SimpleLockDialogYes();
    ads->WatchVideo();
    EXPECT_TRUE(other->available);
    EXPECT_FALSE(simple->available);
}

TEST_F(DialogsTest, ADestroyedRewardButtonIsNeverPaid) {
    SetUpScene();
    video->ShowUserDialog();
    controller().RewardDialogYes();
    // The button disappears between the request and the reward. Its registration must go with it,
    // so neither the balance nor its store key is touched.
    runtime().DestroyNow(video->Object());
    ads->WatchVideo();
    EXPECT_EQ(controller().currency, 0);
    EXPECT_FALSE(store().HasKey("timebaseditem_2"));
}

TEST_F(DialogsTest, ADestroyedControllerHearsNoMoreVideos) {
    SetUpScene();
    simple->ShowLockDialog();
    controller().SimpleLockDialogYes();
    // The controller's handlers leave with it, which silences the sounds, while the item's Unlock
    // is registered on the event by itself and needs no controller.
    runtime().DestroyNow(controller().Object());
    ads->WatchVideo();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(simple->available) << "the item's own registration still worked";
}

}  // namespace
}  // namespace silkline::testing

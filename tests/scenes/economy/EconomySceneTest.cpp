/*
 * Plays the economy of "game 1" through taps and checks each result in the controller, on screen,
 * in the settings store and in the recorded sounds. BuildScene sets up the ads facade, a scripted
 * network, the economy and the hub's levels; a test must call it before it uses their handles. Tap
 * then drives the controls, and WatchVideo on the scripted network finishes a video when the test
 * chooses. The tests cover a full walk through the rewards and purchases, the showcase, missing
 * sounds, and a restart on an SQLite file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/presentation/Flash.h"
#include "platform/locale/Locale.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/store/SqliteStore.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "tests/game/ads/ScriptedAds.h"
#include "tests/game/economy/EconomyTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kSuccess = kSuccessSound;
constexpr const char* kDeny = kDenySound;

// The economy of "game 1" with an ads facade and a scripted network, and the hub's levels,
// played through its controls.
class EconomySceneTest : public EconomyTest {
protected:
    // Builds and loads the scene, then plays one frame. Whatever the scene reads at its start,
    // such as the store, the clock or the resource roots, has to be in place before this call.
    void BuildScene(EconomyBuildOrder order = EconomyBuildOrder::ItemsFirst) {
        runtime().RegisterScene("game 1", [this, order](Runtime& rt) {
            auto& facade = rt.CreateObject("Ads").Add<AdsManager>();
            facade.useRewardBasedVideo = true;
            ads = Ref<ScriptedAds>(rt.CreateObject("AdNetwork").Add<ScriptedAds>());
            economy = BuildEconomyContent(rt, nullptr, order);
            // The hub is handed the economy's controller, so it is built after the economy in
            // either order.
            hub = BuildLevelSelectionContent(rt, BuildWebShooterContent(rt).ui,
                                             economy.controller.Get());
        });
        runtime().LoadScene("game 1");
        Play(kFrame);  // everything starts; the network registers
    }
    // A player's tap on a control, delivered in the next frame.
    void Tap(const Ref<SceneObject>& control) {
        // A failed ASSERT leaves only this helper; the test itself goes on with its next line. The
        // visibility check means a level further along has to be scrolled to before its lock can
        // be tapped.
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->IsShown()) << control->Name() << " is not on screen";
        runtime().Tap(*control);
        Play(kFrame);
    }
    int32_t Balance() { return economy.controller->currency; }

    EconomyContent economy;
    LevelSelectionContent hub;
};

// Runs the walk-through once with the items created before the controller and once after, since
// neither the results nor the store keys may depend on that order.
class EconomyWalkThroughTest : public EconomySceneTest,
                               public ::testing::WithParamInterface<EconomyBuildOrder> {};

// One continuous session in which each step starts from the balance the last one left: 300 at the
// start, 800 after the free reward, 2800 after the video reward, 1800 after the purchase. Moving
// or removing a step changes the numbers of those that follow.
TEST_P(EconomyWalkThroughTest, FromTheTapToThePayment) {
    BuildScene(GetParam());
    ASSERT_TRUE(AdsManager::IsRewardedAvailable());
    EXPECT_EQ(Balance(), 300) << "a new player's starting grant";
    EXPECT_EQ(economy.currencyLabel->text, "300");
    EXPECT_EQ(store().GetInt("shopcurrency"), 300);
    EXPECT_TRUE(hub.levels[0].item->available) << "the first level is open from the start";
    for (size_t i = 1; i < hub.levels.size(); ++i)
        EXPECT_FALSE(hub.levels[i].item->available);
    for (const auto& tile : economy.shopTiles)
        EXPECT_TRUE(tile.lock->IsShown());

    // 1. A level unlocked by a rewarded video.
    Tap(hub.rightButton);
    const auto& level = hub.levels[1];
    Tap(level.lock);
    EXPECT_TRUE(economy.simpleLockDialog->IsShown());
    Tap(economy.simpleLockYes);
    ASSERT_TRUE(ads->IsVideoOnShow());
    EXPECT_TRUE(economy.simpleLockDialog->IsShown()) << "open while the video plays";
    ads->WatchVideo();
    EXPECT_TRUE(level.item->available);
    EXPECT_EQ(level.item->StoreKey(), "lockitem_13");
    EXPECT_EQ(store().GetInt("lockitem_13"), 1);
    EXPECT_FALSE(level.lock->IsShown());
    EXPECT_FALSE(economy.simpleLockDialog->IsShown());
    // The sounds are compared as an exact ordered list, so the record is cleared after each step
    // to keep one step's sounds out of the next.
    EXPECT_THAT(Sounds(), ElementsAre(kSuccess, kDeny, kDeny));
    audio().ClearRecord();

    // 2. The free reward, paid at once.
    const auto& free = economy.freeReward;
    EXPECT_EQ(free.timer->text, "FREE!");
    EXPECT_TRUE(free.effect->IsShown());
    Tap(free.control);
    EXPECT_TRUE(economy.rewardDialog->IsShown());
    EXPECT_EQ(economy.rewardAmountLabel->text, "+500");
    Tap(economy.rewardYes);
    // 300 + 500. The controller, the label and the store are checked separately, because each
    // could be left behind on its own.
    EXPECT_EQ(Balance(), 800);
    EXPECT_EQ(economy.currencyLabel->text, "800");
    EXPECT_EQ(store().GetInt("shopcurrency"), 800);
    EXPECT_TRUE(store().HoldsString("timebaseditem_1"));
    EXPECT_FALSE(economy.rewardDialog->IsShown());
    Play(kFrame);
    EXPECT_FALSE(free.item->available);
    EXPECT_FALSE(free.effect->IsShown());
    // The cooldown is four hours. Once a moment has passed the remaining time is just under that,
    // and the text leaves out the seconds, so it reads 3h:59m.
    EXPECT_EQ(free.timer->text, "3h:59m");
    EXPECT_LT(free.indicator->FillAmount(), 0.001f);
    EXPECT_THAT(Sounds(), ElementsAre(kSuccess));
    audio().ClearRecord();
    Tap(free.control);
    EXPECT_THAT(Sounds(), ElementsAre(kDeny)) << "cooling down";
    EXPECT_FALSE(economy.rewardDialog->IsShown());
    audio().ClearRecord();

    // 3. The video reward: the second video, so the controller's own success sound is gone.
    const auto& video = economy.videoReward;
    // The video reward's timer stays hidden while the reward is ready and appears once it is
    // cooling down.
    EXPECT_FALSE(video.timer->Object().IsShown());
    Tap(video.control);
    EXPECT_EQ(economy.rewardAmountLabel->text, "+2000");
    Tap(economy.rewardYes);
    ASSERT_TRUE(ads->IsVideoOnShow());
    // Accepting the dialog pays nothing yet; the 2000 coins arrive only when the video has been
    // watched.
    EXPECT_EQ(Balance(), 800);
    ads->WatchVideo();
    EXPECT_EQ(Balance(), 2800);
    EXPECT_FALSE(economy.rewardDialog->IsShown());
    EXPECT_THAT(Sounds(), ElementsAre(kDeny, kDeny));
    Play(60.0, 1.0);
    EXPECT_TRUE(video.timer->Object().IsShown());
    // Half an hour less the minute just played. Below one hour the text changes to minutes and
    // seconds.
    EXPECT_EQ(video.timer->text, "29m:00s");
    audio().ClearRecord();

    // 4. A shop item bought: the balance, its key, the raised video reward, the sounds.
    Locale::Current().SetDecimalSeparator(",");
    const auto& suit = economy.shopTiles[0];
    Tap(suit.lock);
    EXPECT_TRUE(economy.shopLockDialog->IsShown());
    EXPECT_EQ(economy.priceLabel->text, "1000");
    EXPECT_EQ(economy.buyPriceLabel->text, "-1000");
    EXPECT_TRUE(economy.multiplierBadge->IsShown());
    // The multiplier is written with the locale's decimal separator, set to a comma above.
    EXPECT_EQ(economy.multiplierLabel->text, "1,25");
    Tap(economy.shopLockYes);
    EXPECT_EQ(Balance(), 1800);
    EXPECT_EQ(store().GetInt("shopcurrency"), 1800);
    // Its shop number, whichever was created first.
    EXPECT_EQ(suit.item->StoreKey(), "shopitem_1_quantity");
    EXPECT_EQ(store().GetInt("shopitem_1_quantity"), 1);
    EXPECT_EQ(store().GetInt("shopitem_2_quantity"), 0) << "the next suit's key";
    EXPECT_TRUE(suit.item->available);
    EXPECT_FALSE(suit.lock->IsShown());
    EXPECT_FALSE(economy.shopLockDialog->IsShown());
    // The suit's multiplier is applied to the video reward: 2000 x 1.25 = 2500. The dialog's
    // amount label has to follow without being opened again.
    EXPECT_EQ(economy.controller->videoRewardAmount, 2500);
    EXPECT_EQ(economy.rewardAmountLabel->text, "+2500");
    EXPECT_THAT(Sounds(), ElementsAre(kSuccess));
    audio().ClearRecord();

    // 5. One the balance does not cover: the deny sound, and the player sees why. The dialog's
    // own texts stay as they are.
    const auto& iron = economy.shopTiles[2];
    EXPECT_EQ(iron.status->Text(), "4750") << "its price shows before any press";
    Tap(iron.lock);
    EXPECT_EQ(economy.priceLabel->text, "4750");
    EXPECT_EQ(economy.multiplierLabel->text, "2");
    EXPECT_FALSE(economy.missingCoinsLabel->Object().IsShown()) << "nothing refused yet";
    Tap(economy.shopLockYes);
    EXPECT_THAT(Sounds(), ElementsAre(kDeny));
    EXPECT_TRUE(economy.shopLockDialog->IsShown());
    EXPECT_EQ(Balance(), 1800);
    EXPECT_TRUE(economy.priceLabel->Object().Find<Flash>()->IsFlashing());
    EXPECT_NE(economy.priceLabel->colour, Colour::White()) << "the price flashes";
    ASSERT_TRUE(economy.missingCoinsLabel->Object().IsShown());
    // The shortfall is the price less the balance: 4750 - 1800 = 2950.
    EXPECT_EQ(economy.missingCoinsLabel->text, "You need 2950 more coins");
    EXPECT_EQ(economy.priceLabel->text, "4750");
    EXPECT_EQ(economy.buyPriceLabel->text, "-4750");
    Play(1.0);
    EXPECT_EQ(economy.priceLabel->colour, Colour::White()) << "for a moment only";
    Tap(economy.shopLockClose);
    EXPECT_FALSE(economy.shopLockDialog->IsShown());
    EXPECT_FALSE(economy.missingCoinsLabel->Object().IsShown());
    EXPECT_FALSE(iron.item->available);
    // Another suit's dialog starts without the line.
    Tap(economy.shopTiles[1].lock);
    EXPECT_FALSE(economy.missingCoinsLabel->Object().IsShown());
}

INSTANTIATE_TEST_SUITE_P(BothOrders, EconomyWalkThroughTest,
                         ::testing::Values(EconomyBuildOrder::ItemsFirst,
                                           EconomyBuildOrder::ControllerFirst),
                         [](const auto& info) {
                             return info.param == EconomyBuildOrder::ItemsFirst ? "ItemsFirst"
                                                                                : "ControllerFirst";
                         });

// Walks through two featured items, one unlocked by a video and one bought with coins. The
// controller's current item decides which of the two shared overlays is shown, and the single
// button changes its caption and its action with the state of that item.
TEST_F(EconomySceneTest, TheShowcaseShowsOneFeaturedItemAtATimeWithTheSharedOverlays) {
    BuildScene();
    EXPECT_FALSE(economy.controller->currentLockItem);
    Tap(economy.showcaseOpen);
    const Ref<LockItem>& skin = economy.featured[0];
    const Ref<LockItem>& stealth = economy.featured[1];
    // Held by reference, so each later check reads the label's text at that moment.
    const Label& caption = *economy.showcaseScreen->buttonCaption;
    EXPECT_TRUE(economy.controller->currentLockItem == skin);
    EXPECT_TRUE(economy.simpleLockUI->IsShown());
    EXPECT_FALSE(economy.shopLockUI->IsShown());
    EXPECT_EQ(economy.featuredStatus[0]->text, "Free with a video");
    EXPECT_EQ(economy.featuredStatus[1]->text, "2500") << "the price before any press";
    EXPECT_EQ(caption.text, "Unlock");

    Tap(economy.showcaseUnlock);
    EXPECT_TRUE(economy.simpleLockDialog->IsShown());
    Tap(economy.simpleLockYes);
    ads->WatchVideo();
    EXPECT_TRUE(skin->available);
    EXPECT_EQ(store().GetInt(skin->StoreKey()), 1);
    EXPECT_FALSE(economy.simpleLockUI->IsShown());
    // Owned shows as owned: the button now puts it on, and takes it off again.
    Play(kFrame);
    // The same button now goes through three states: Unlock opens the dialog, Wear puts the item
    // on, and Take off leaves the wardrobe empty.
    EXPECT_EQ(economy.featuredStatus[0]->text, "Owned");
    EXPECT_EQ(caption.text, "Wear");
    Tap(economy.showcaseUnlock);
    EXPECT_FALSE(economy.simpleLockDialog->IsShown()) << "no dialog for what is owned";
    EXPECT_EQ(economy.wardrobe->Worn(), "GoldSkin");
    EXPECT_EQ(economy.featuredStatus[0]->text, "Wearing");
    EXPECT_EQ(caption.text, "Take off");
    Tap(economy.showcaseUnlock);
    EXPECT_TRUE(economy.wardrobe->Worn().empty());
    EXPECT_EQ(caption.text, "Wear");

    Tap(economy.showcaseNext);
    EXPECT_FALSE(skin->Object().IsShown());
    EXPECT_TRUE(economy.controller->currentLockItem == stealth);
    EXPECT_TRUE(economy.shopLockUI->IsShown());
    EXPECT_EQ(caption.text, "Unlock");
    Tap(economy.showcaseUnlock);
    EXPECT_TRUE(economy.shopLockDialog->IsShown());
    EXPECT_EQ(economy.priceLabel->text, "2500");
    Tap(economy.shopLockYes);
    // Watching the video unlocked the skin but paid no coins, so the balance is still the starting
    // 300 against a price of 2500.
    EXPECT_FALSE(stealth->available) << "300 does not buy it";
    Tap(economy.shopLockClose);

    Tap(economy.showcaseClose);
    EXPECT_FALSE(economy.shopLockUI->IsShownSelf());
    // Closing the showcase also clears the current item, so nothing stays selected for the hub.
    EXPECT_FALSE(economy.controller->currentLockItem);
    // Back on the hub, a tap on a level's padlock makes its item current again.
    Tap(hub.rightButton);
    Tap(hub.levels[1].lock);
    EXPECT_TRUE(economy.controller->currentLockItem == hub.levels[1].item);
}

TEST_F(EconomySceneTest, WithoutItsSoundsTheEconomyWarnsOnceForEachAndPlaysOnInSilence) {
    TempDirectory empty;
    // Points the library at an empty folder before the scene is built, so that both sounds are
    // missing when the economy asks for them.
    ResourceLibrary::Current().SetRoots({empty.Path()});
    BuildScene();
    for (const char* name : {kSuccess, kDeny}) {
        EXPECT_EQ(log.Count(std::string("Economy sound '") + name +
                            "' is missing from the resource folder Sounds"),
                  1u)
            << name;
    }
    EXPECT_FALSE(economy.controller->successSound);
    EXPECT_FALSE(economy.controller->denySound);

    // The steps below would normally sound a refusal, a payment and a cooldown denial. Each has to
    // keep its effect on dialogs and balance, with nothing recorded as played.
    Tap(economy.shopTiles[2].lock);
    Tap(economy.shopLockYes);
    EXPECT_TRUE(economy.shopLockDialog->IsShown()) << "300 does not buy it";
    Tap(economy.shopLockClose);
    Tap(economy.freeReward.control);
    Tap(economy.rewardYes);
    EXPECT_EQ(Balance(), 800);
    Tap(economy.freeReward.control);
    EXPECT_FALSE(economy.rewardDialog->IsShown()) << "cooling down";
    EXPECT_TRUE(Sounds().empty());
}

// Plays a session, reopens the game on the same database file an hour later, and checks that what
// was earned, bought and started is restored from the store.
TEST_F(EconomySceneTest, TheBalanceUnlocksAndCooldownsSurviveARestartOnTheSqliteStore) {
    TempDirectory directory;
    const auto path = directory.Path() / SqliteStore::kFileName;
    // Starts a fresh runtime each time, then installs the clock and the store before building the
    // scene, which reads its saved state from them. Only the file at path links the two sessions.
    auto open = [&] {
        Restart();
        InstallWallClock();
        SettingsStore::Install(runtime(), std::make_unique<SqliteStore>(path));
        BuildScene();
    };

    open();
    EXPECT_EQ(Balance(), 300);
    Tap(hub.rightButton);
    Tap(hub.levels[1].lock);
    Tap(economy.simpleLockYes);
    ads->WatchVideo();
    Tap(economy.freeReward.control);
    Tap(economy.rewardYes);
    Tap(economy.shopTiles[0].lock);
    EXPECT_EQ(Balance(), 800);
    Tap(economy.shopLockYes);
    // The refused purchase must leave the balance alone. The video reward then lifts it to 2800,
    // and the second attempt brings it down to 1800.
    EXPECT_EQ(Balance(), 800) << "1000 is more than 800";
    Tap(economy.shopLockClose);
    Tap(economy.videoReward.control);
    Tap(economy.rewardYes);
    ads->WatchVideo();
    Tap(economy.shopTiles[0].lock);
    Tap(economy.shopLockYes);
    EXPECT_EQ(Balance(), 1800);
    EXPECT_EQ(economy.controller->videoRewardAmount, 2500);

    // An hour later the game is opened again.
    wall->AdvanceSeconds(3600.0);
    // The clock is moved before reopening, so the hour passes while no scene is running; the
    // cooldowns have to count it all the same.
    open();
    EXPECT_EQ(Balance(), 1800) << "no second starting grant";
    EXPECT_EQ(economy.currencyLabel->text, "1800");
    EXPECT_TRUE(hub.levels[1].item->available);
    // The third level was never unlocked, which shows that the restart restores single items and
    // does not open them all.
    EXPECT_FALSE(hub.levels[2].item->available);
    Tap(hub.rightButton);
    EXPECT_FALSE(hub.levels[1].lock->IsShown());
    Tap(hub.rightButton);
    EXPECT_TRUE(hub.levels[2].lock->IsShown());
    EXPECT_TRUE(economy.shopTiles[0].item->available);
    EXPECT_FALSE(economy.shopTiles[0].lock->IsShown());
    EXPECT_TRUE(economy.shopTiles[1].lock->IsShown());
    // The raised reward follows from owning the suit and must come back as 2500, neither reset to
    // 2000 nor multiplied a second time to 3125.
    EXPECT_EQ(economy.controller->videoRewardAmount, 2500);
    EXPECT_EQ(economy.rewardAmountLabel->text, "+2500");

    const auto& free = economy.freeReward;
    EXPECT_FALSE(free.item->available);
    // One hour of the four has passed, so the indicator is a quarter full; the tolerance covers
    // the frames played since.
    EXPECT_NEAR(free.indicator->FillAmount(), 0.25f, 0.001f);
    EXPECT_EQ(free.timer->text, "2h:59m");
    EXPECT_TRUE(economy.videoReward.item->available) << "its half hour is over";
    EXPECT_TRUE(economy.videoReward.effect->IsShown());
}

}  // namespace
}  // namespace silkline::testing

/*
 * Runs the scripted ads demo and compares the text it writes. Each run installs the store, the
 * clock and the ad network, loads "game 1" and hands a driver to PlayAds, which reports into a
 * string stream. Two runs on one settings file show what is kept between them: the unlocked level,
 * the reward's cooldown and the "no ads" choice.
 */
#include "app/autoplay/AdsAutoplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/ManualWallClock.h"
#include "platform/store/SqliteStore.h"
#include "scenes/Game1Scene.h"
#include "scenes/ads/AdsContent.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

using ::testing::HasSubstr;

class AdsAutoplayTest : public PlatformTest {
protected:
    // One run of the ads demo on the settings file, as `silkline --headless` has it, some
    // minutes after the first run.
    std::string RunDemo(double minutesLater = 0.0) {
        // Every run opens the same file under data, a member of the fixture, so what one run
        // stores is there for the next.
        SettingsStore::Install(runtime(),
                               std::make_unique<SqliteStore>(data.Path() / "settings.db"));
        auto wallClock = std::make_unique<ManualWallClock>();
        // Minutes become seconds here: 10.0 moves the clock on by 600 s.
        wallClock->AdvanceSeconds(60.0 * minutesLater);
        LocalClock::Current().SetWallClock(std::move(wallClock));
        InstallAdNetwork(runtime(), AdDeploymentSettings{});
        RegisterGame1Scene(runtime());
        runtime().LoadScene(kGame1Scene);
        std::ostringstream out;
        AutoplayDriver driver(runtime(), out);
        PlayAds(driver);
        return out.str();
    }

    TempDirectory data;
};

TEST_F(AdsAutoplayTest, UnlocksPaysShowsOneInterstitialAndTheNoAdsChoiceOutlivesTheRun) {
    const std::string first = RunDemo();
    // The whole transcript is compared, so an extra, missing or reordered line fails too. The
    // reward of 2000 takes the balance from 300 to 2300.
    EXPECT_EQ(first,
              "Ads: the ad network is up in test mode (no SDK key configured); the banner is "
              "showing at the bottom\n"
              "Ads: Play on the locked Level 2: watching a rewarded video to unlock it\n"
              "Ads: Level 2 unlocked, stored lockitem_13 = 1; the video over, it plays\n"
              "Ads: watching a rewarded video for the video reward\n"
              "Ads: the video reward paid 2000, balance 300 -> 2300\n"
              "Ads: an interstitial is shown\n"
              "Ads: the interstitial was closed\n"
              "Ads: a second interstitial right after is refused by the 60 s timer\n"
              "Ads: \"no ads\" switched on and stored (ApplovinNoAds = 1); the banner is hidden; "
              "the next run starts without banner and interstitials\n");

    Restart();
    // Ten minutes is well past the 60 s interstitial timer, and the refusal expected below names
    // the ads being off as its reason. The video reward is still cooling down by then, and the
    // demo moves on to Level 3 because Level 2 is already unlocked.
    const std::string second = RunDemo(10.0);
    EXPECT_THAT(second, HasSubstr("Ads: Level 3 unlocked")) << second;
    EXPECT_THAT(second, HasSubstr("Ads: the video reward is cooling down")) << second;
    EXPECT_THAT(second, HasSubstr("Ads: the interstitial is refused, ads are off\n")) << second;
    EXPECT_THAT(second, HasSubstr("Ads: \"no ads\" has been on since an earlier run; the banner "
                                  "is hidden\n"))
        << second;
}

// No scene is loaded here, so PlayAds finds no ads and must end after one line.
TEST_F(AdsAutoplayTest, SaysSoWhenTheSceneHasNoAds) {
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    PlayAds(driver);
    EXPECT_EQ(out.str(), "Ads: not in this scene\n");
}

}  // namespace
}  // namespace silkline::testing

/*
 * Plays one rewarded unlock from start to finish on the simulated ad network: taps on a level's
 * lock and on the dialog's yes button start a video, and the item, its stored key and the unlock
 * event are checked before and after the reward. The fixture's constructor installs the network,
 * then registers and loads the scene, whose callback fills the ads, economy and hub handles that
 * the test reads. The test runs at time scale 1 and at 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/economy/LockItem.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

// "game 1" with its economy, its ads and the hub's levels, on the game's simulated network in
// test mode.
class AdsSceneTest : public PlatformTest, public ::testing::WithParamInterface<float> {
protected:
    AdsSceneTest() {
        InstallAdNetwork(runtime(), AdDeploymentSettings{});
        runtime().RegisterScene("game 1", [this](Runtime& rt) {
            ads = BuildAdsContent(rt);
            economy = BuildEconomyContent(rt);
            // Takes the economy's controller, so the economy has to be built and assigned first.
            hub = BuildLevelSelectionContent(rt, BuildWebShooterContent(rt).ui,
                                             economy.controller.Get());
        });
        runtime().LoadScene("game 1");
    }
    SimulatedAdNetwork& network() { return *AdService::Of(runtime()).Simulated(); }
    // Keeps log order, so a caller can check the sequence of ad events. The rfind at position 0 is
    // a starts-with test; lines without that prefix are dropped, except the one exact AdsManager
    // line.
    std::vector<std::string> AdLines() const {
        std::vector<std::string> lines;
        for (const std::string& text : log.Texts()) {
            if (text.rfind("Rewarded", 0) == 0 || text == "AdsManager ShowRewarded!") {
                lines.push_back(text);
            }
        }
        return lines;
    }

    AdsContent ads;
    EconomyContent economy;
    LevelSelectionContent hub;
};

TEST_P(AdsSceneTest, ASimpleItemIsUnlockedByWatchingAVideoFromTheTapToTheStoredKey) {
    RunFor(2.0);
    ASSERT_TRUE(AdsManager::IsRewardedAvailable()) << "the network came up and filled a video";
    // The second level, the first one locked.
    runtime().Tap(*hub.rightButton);
    Step();
    const LevelSelectionContent::Level& tile = hub.levels[1];
    ASSERT_FALSE(tile.item->available);
    ASSERT_TRUE(tile.lock->IsShown());
    const std::string key = tile.item->StoreKey();
    EXPECT_EQ(key.rfind("lockitem_", 0), 0u) << key;
    int unlocks = 0;
    LockItem::OnLockItemUnlock.Subscribe(Handler<>::Lambda([&] { ++unlocks; }));
    // Drops the lines of the first video's loading, so the final list starts at ShowRewarded.
    log.Clear();

    runtime().Tap(*tile.lock);
    Step();
    ASSERT_TRUE(economy.simpleLockDialog->IsShown());
    runtime().Tap(*economy.simpleLockYes);
    Step();
    ASSERT_TRUE(network().Showing());
    EXPECT_EQ(network().Showing()->format, SimulatedAdNetwork::Format::Rewarded);

    // The game may pause behind the video: the video runs on real time all the same.
    runtime().SetTimeScale(GetParam());
    // Stops shortly before the reward is due; with the 1.5 seconds below, the payment has to fall
    // between 14.5 and 16 seconds.
    RunFor(14.5);
    EXPECT_FALSE(tile.item->available) << "paid only at the end of the video";
    // The fallback is -1, so reading 0 proves the key is already stored as locked.
    EXPECT_EQ(store().GetInt(key, -1), 0);
    RunFor(1.5);
    EXPECT_EQ(store().GetInt(key, -1), 1);
    EXPECT_TRUE(tile.item->available);
    EXPECT_FALSE(tile.lock->IsShown());
    EXPECT_EQ(unlocks, 1);
    EXPECT_FALSE(network().Showing());
    EXPECT_FALSE(economy.simpleLockDialog->IsShown());
    RunFor(2.0);
    EXPECT_TRUE(AdsManager::IsRewardedAvailable()) << "the next video loaded after the close";
    // Checked again after the reload, so a late second unlock would show.
    EXPECT_EQ(unlocks, 1);
    EXPECT_THAT(AdLines(), ElementsAre("AdsManager ShowRewarded!", "Rewarded ad displayed",
                                       "Rewarded ad received reward", "Rewarded ad dismissed",
                                       "Rewarded ad loaded"));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, AdsSceneTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) {
                             return info.param == 0.0f ? std::string("Paused")
                                                       : std::string("Running");
                         });

}  // namespace
}  // namespace silkline::testing

/*
 * Loads "game 1" twice in one runtime and checks that looking content up by type gives the newest
 * build. Content kept from the first load shows what became of it: the reward controller and the
 * no-ads control go with their scene, while the ads facade stays and remains the shared instance.
 */
#include "scenes/Game1Scene.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/ads/AdsManager.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class Game1SceneTest : public PlatformTest {};

TEST_F(Game1SceneTest, EachPartOfTheLatestBuildIsFoundByTypeAndAnEarlierBuildIsGone) {
    EXPECT_FALSE(SceneContent<EconomyContent>::Find(runtime())) << "nothing built yet";
    RegisterGame1Scene(runtime());
    runtime().LoadScene(kGame1Scene);
    Step();
    // These copies outlive the scene they came from; their references turn false when the objects
    // behind them are destroyed.
    std::optional<AdsContent> firstAds = SceneContent<AdsContent>::Find(runtime());
    std::optional<EconomyContent> first = SceneContent<EconomyContent>::Find(runtime());
    ASSERT_TRUE(firstAds && first && SceneContent<WebShooterContent>::Find(runtime()));
    EXPECT_EQ(first->controller.Get(), RewardedVideoController::Instance.Get());
    EXPECT_EQ(firstAds->facade.Get(), AdsManager::Instance.Get());

    // The scene is already registered, so loading it again is enough to replace the first build.
    runtime().LoadScene(kGame1Scene);
    Step();
    std::optional<AdsContent> ads = SceneContent<AdsContent>::Find(runtime());
    std::optional<EconomyContent> economy = SceneContent<EconomyContent>::Find(runtime());
    std::optional<WebShooterContent> webShooter = SceneContent<WebShooterContent>::Find(runtime());
    ASSERT_TRUE(ads && economy && webShooter);
    // A leftover holder from the first build would make this two, and a lookup by type could then
    // find the old one.
    EXPECT_EQ(runtime().FindAll<SceneContent<EconomyContent>>().size(), 1u);
    EXPECT_FALSE(first->controller) << "the first build went with its scene";
    EXPECT_EQ(economy->controller.Get(), RewardedVideoController::Instance.Get());
    EXPECT_EQ(webShooter->game.Get(), VRGameScript::Instance.Get());
    // The facade of the first load survived it, and the second one's copy made way for it; the
    // scene's own no-ads control is the new one.
    EXPECT_FALSE(ads->facade);
    EXPECT_EQ(firstAds->facade.Get(), AdsManager::Instance.Get());
    ASSERT_TRUE(ads->noAdsButton);
    EXPECT_FALSE(firstAds->noAdsButton);
}

}  // namespace
}  // namespace silkline::testing

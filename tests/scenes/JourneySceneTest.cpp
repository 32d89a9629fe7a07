#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/webshooter/VRGameScript.h"
#include "game/presentation/Init.h"
#include "game/presentation/LoadingScreen.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/screen/RecordingUrlOpener.h"
#include "platform/screen/StorePageSettings.h"
#include "platform/ui/Sprite.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScene.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/hub/LoadingScreenContent.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shop/ShopContent.h"
#include "tests/support/scenes/GameSceneTest.h"

namespace silkline::testing {
namespace {

// The whole game as the player moves through it, from the hub of "game 1" to the landscape
// scene and back, over one settings file.
class JourneySceneTest : public GameSceneTest {
protected:
    // The second level's video may have been watched in an earlier run.
    void Start(bool secondLevelUnlocked = false) {
        InstallGame();
        if (secondLevelUnlocked) SettingsStore::Current().SetInt("lockitem_13", 1);
        runtime().LoadScene(kGame1Scene);
        Step();
        hub = Find<LevelSelectionContent>();
    }
    std::string ShownCard() const {
        for (const auto& item : hub.items)
            if (item && item->IsShownSelf()) return item->Name();
        return "";
    }
    DeviceScreen& screen() { return DeviceScreen::Current(); }

    LevelSelectionContent hub;
};

TEST_F(JourneySceneTest, FromTheHubToTheLandscapeSceneAndBack) {
    Start(/*secondLevelUnlocked=*/true);
    const WebShooterContent webShooter = Find<WebShooterContent>();
    const LoadingScreenContent loading = Find<LoadingScreenContent>();
    EXPECT_TRUE(screen().IsPortrait());
    EXPECT_TRUE(hub.selectPanel->IsShown());
    EXPECT_FALSE(webShooter.ui->IsShown()) << "the hub opens on the selection";
    EXPECT_FALSE(loading.overlay->IsShown());
    EXPECT_EQ(ShownCard(), "Level 1");

    // The carousel, then a level of the web-shooter in this scene.
    Tap(hub.rightButton);
    EXPECT_EQ(ShownCard(), "Level 2");
    EXPECT_EQ(SettingsStore::Current().GetInt("level"), 1);
    Tap(hub.playButton);
    EXPECT_FALSE(hub.selectPanel->IsShown());
    ASSERT_TRUE(webShooter.ui->IsShown());
    EXPECT_TRUE(webShooter.levels[1]->IsShown());
    const int32_t balance = RewardedVideoController::Instance->currency;
    for (int shot = 0; shot < 5; ++shot) {
        Tap(webShooter.shootButton);
        RunFor(0.25);
    }
    EXPECT_EQ(RewardedVideoController::Instance->currency, balance + 5);
    Tap(hub.backButton);
    EXPECT_TRUE(hub.selectPanel->IsShown());
    EXPECT_FALSE(webShooter.ui->IsShown());

    // Play in 3D with the game standing still: the waits are real time.
    FrameTime::SetScale(0.0f);
    Ref<Init> carrier = hub.carrier;
    ASSERT_TRUE(Init::I == carrier);
    Tap(hub.play3DButton);
    EXPECT_EQ(carrier->index, 1);
    EXPECT_TRUE(screen().IsPortrait());
    RunFor(0.12);
    EXPECT_FALSE(screen().IsPortrait());
    RunFor(0.12);
    ASSERT_TRUE(runtime().IsLoadingScene());
    Step();
    EXPECT_TRUE(loading.overlay->IsShown());
    EXPECT_EQ(loading.label->Text(), "Loading");
    WaitForScene(kGameScene);

    // The flight asks how to look around; the airliner came along with the carrier.
    const FlightContent flight = Find<FlightContent>();
    EXPECT_TRUE(flight.select->controlContainer->IsShown());
    EXPECT_FALSE(flight.select->selectContainer->IsShown()) << "the hub chose the airliner";
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->index, 1);
    EXPECT_FALSE(loading.overlay->IsShown());
    EXPECT_EQ(loading.label->Text(), "Loading");
    EXPECT_FALSE(hub.selection) << "the hub went with its scene";
    EXPECT_EQ(runtime().FindAll<LoadingScreen>().size(), 1u) << "the copy made way";
    EXPECT_TRUE(LoadingScreen::Instance == loading.screen);
    EXPECT_EQ(runtime().FindAll<AdsManager>().size(), 1u);

    // The way back turns the screen to portrait first, and leaves the carrier behind.
    Tap(flight.hubButton);
    RunFor(0.12);
    EXPECT_TRUE(screen().IsPortrait());
    WaitForScene(kGame1Scene);
    hub = Find<LevelSelectionContent>();
    EXPECT_EQ(ShownCard(), "Level 1") << "the carousel always starts at the first level";
    EXPECT_TRUE(hub.selectPanel->IsShown());
    EXPECT_TRUE(Init::I == hub.carrier);
    EXPECT_EQ(runtime().FindAll<LoadingScreen>().size(), 1u);
    EXPECT_TRUE(LoadingScreen::Instance == loading.screen);
    EXPECT_EQ(Find<EconomyContent>().currencyLabel->Text(), std::to_string(balance + 5));
    EXPECT_EQ(runtime().FindAll<Init>().size(), 1u);

    // A second journey goes the same way: nothing of the first is left in the way, and the
    // flight that reads the carrier destroys it.
    FrameTime::SetScale(0.0f);
    Tap(hub.play3DButton);
    WaitForScene(kGameScene);
    carrier = hub.carrier;
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->index, 0);
    const FlightContent second = Find<FlightContent>();
    Tap(second.touchButton);
    EXPECT_FALSE(carrier);
    EXPECT_FALSE(Init::I);
    EXPECT_EQ(second.game->gameItemIndex, 0);

    // What was stored outlives the run; the carousel does not read it.
    Restart();
    Start();
    EXPECT_EQ(SettingsStore::Current().GetInt("level"), 1);
    EXPECT_EQ(SettingsStore::Current().GetInt("shopcurrency"), balance + 5);
    EXPECT_EQ(ShownCard(), "Level 1");
}

// The flight stops the game's clock before and after it plays; back in the hub it runs again:
// the hint pulses and the interstitial timer counts.
TEST_F(JourneySceneTest, AfterAFlightTheHubsClockRuns) {
    Start();
    Tap(hub.play3DButton);
    WaitForScene(kGameScene);
    const FlightContent flight = Find<FlightContent>();
    Tap(flight.touchButton);
    for (int frame = 0; frame < 60 * 30 && flight.game->gameState != GameState::Ended; ++frame)
        Step();
    ASSERT_EQ(flight.game->gameState, GameState::Ended);
    EXPECT_EQ(FrameTime::Scale(), 0.0f);
    Tap(flight.backButton);
    WaitForScene(kGameScene);
    Tap(Find<FlightContent>().carouselHubButton);
    WaitForScene(kGame1Scene);
    hub = Find<LevelSelectionContent>();

    EXPECT_EQ(FrameTime::Scale(), 1.0f);
    const Sprite& hint = *hub.play3DHint->Object().Find<Sprite>();
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        lowest = std::min(lowest, hint.Alpha());
        highest = std::max(highest, hint.Alpha());
    }
    EXPECT_GT(highest - lowest, 0.5f) << "the hint pulses";
    AdsManager::RestartInterstitialTimer();
    ASSERT_FALSE(AdsManager::CanShowInterstitial());
    RunFor(AdsManager::Instance->timeBetweenIntBanner + 1.0f, 0.1);
    EXPECT_TRUE(AdsManager::CanShowInterstitial());
}

// Nothing of the front page can be tapped while the web-shooter has the screen, and the shop's
// and the rewards' controls are back with the selection.
TEST_F(JourneySceneTest, TheWebShooterHasTheScreenToItself) {
    Start();
    const EconomyContent economy = Find<EconomyContent>();
    const ShopContent shop = Find<ShopContent>();
    EXPECT_TRUE(shop.open->IsShown());
    Tap(hub.playButton);
    for (const Ref<SceneObject>& control :
         {economy.freeReward.control, economy.videoReward.control, economy.showcaseOpen,
          hub.play3DButton, hub.rateButton, economy.shopTiles[0].tile, shop.open}) {
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->IsShown()) << control->Name();
    }
    EXPECT_TRUE(economy.currencyLabel->Object().IsShown()) << "the balance stays in view";
    Tap(hub.backButton);
    EXPECT_TRUE(economy.freeReward.control->IsShown());
    EXPECT_TRUE(economy.showcaseOpen->IsShown());
    EXPECT_TRUE(shop.open->IsShown());
}

// A reward that is ready pulses its glow, in game time.
TEST_F(JourneySceneTest, AReadyRewardPulses) {
    Start();
    const EconomyContent economy = Find<EconomyContent>();
    ASSERT_TRUE(economy.freeReward.effect->IsShown()) << "a new player's reward is ready";
    const Sprite& glow = *economy.freeReward.effect->Find<Sprite>();
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        lowest = std::min(lowest, glow.Alpha());
        highest = std::max(highest, glow.Alpha());
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    EXPECT_TRUE(glow.IsEnabled());
}

// The store button is offered only when the deployment names a store page, and opens it.
TEST_F(JourneySceneTest, TheStoreButtonOpensTheDeploymentsPage) {
    Start();
    EXPECT_FALSE(hub.rateButton->IsShown()) << "no page configured, no button";

    Restart();
    StorePageSettings page;
    page.androidUrl = "https://play.example.com/store/apps/details?id=silkline";
    StorePageSettings::Install(runtime(), page);
    Start();
    Tap(hub.rateButton);
    const auto& opened =
        dynamic_cast<const RecordingUrlOpener&>(DeviceScreen::Current().Opener()).Urls();
    EXPECT_EQ(opened, std::vector<std::string>{page.androidUrl});
}

// Reached without the selection screen (nothing carried), the landscape scene opens on the
// flight's own carousel and still offers the way back.
TEST_F(JourneySceneTest, TheLandscapeSceneWithoutACarrier) {
    RegisterGameScenes(runtime());
    screen().SetOrientation(ScreenOrientation::LandscapeLeft);
    runtime().LoadScene(kGameScene);
    Step();
    const FlightContent flight = Find<FlightContent>();
    EXPECT_TRUE(flight.select->selectContainer->IsShown());
    EXPECT_FALSE(flight.select->controlContainer->IsShown());
    Tap(flight.carouselHubButton);
    WaitForScene(kGame1Scene);
    EXPECT_TRUE(screen().IsPortrait());
}

}  // namespace
}  // namespace silkline::testing

/*
 * Plays one long session of "game 1" through a hidden window: shooting until a gauge fills,
 * unlocking a level with a rewarded video, then earning currency with another. The fixture opens
 * the host and loads the scene, then keeps the hub, shooter and economy contents, whose controls
 * the test clicks. Input goes through WindowInput, which runs frames itself, so game state moves
 * on with every click and key. The steps build on each other and cannot be reordered.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "app/WindowKeys.h"
#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/webshooter/ButtonsScript.h"
#include "game/minigames/webshooter/VRGameScript.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/TouchArea.h"
#include "platform/window/WindowHost.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/app/WindowInput.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// "game 1" played in the window as a player plays it: the mouse on the controls where they are
// drawn, Space to fire, the test ads clicked away. The window is small, to keep the drawing
// quick; the layout scales to it.
class WindowPlayTest : public PlatformTest {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        // SDL reads this hint when its video subsystem starts, so it has to be set before the host
        // is opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Short videos and quick loads: the player's part is the same, the waits shorter.
        SimulatedAdNetwork::Settings settings;
        settings.initialisationSeconds = 0.05;
        settings.loadLatencySeconds = 0.05;
        settings.loadLatencyJitterSeconds = 0.0;
        settings.videoSeconds = 1.0;
        settings.interstitialSeconds = 1.0;
        AdService::Of(runtime()).SetNetwork(std::make_unique<SimulatedAdNetwork>(settings));
        WindowHost::Options options;
        options.hidden = true;
        options.unpaced = true;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        host = WindowHost::Open(runtime(), options, &error);
        ASSERT_TRUE(host) << error;
        RegisterGameScenes(runtime());
        BindGame1Keys(*host, runtime());
        runtime().LoadScene(kGame1Scene);
        host->RunFrames(2);
        // Find gives something that may be empty and is dereferenced unchecked, so the scene must
        // be loaded and its content built by now.
        hub = *SceneContent<LevelSelectionContent>::Find(runtime());
        shooter = *SceneContent<WebShooterContent>::Find(runtime());
        economy = *SceneContent<EconomyContent>::Find(runtime());
    }
    void TearDown() override {
        // The host was opened on the base fixture's runtime, so it is closed before the base tears
        // down.
        host.reset();
        PlatformTest::TearDown();
    }

    void Click(const SceneObject& control) { WindowInput(runtime(), *host).Click(control); }
    void ClickAt(int x, int y) { WindowInput(runtime(), *host).ClickAt(x, y); }
    void Key(SDL_Keycode key) { WindowInput(runtime(), *host).Key(key); }
    // Whether a click on the gauge would fire the super shot now. The point (-1, -1) lies outside
    // the 270 by 480 window, so a touch target found there is one that reaches beyond the screen,
    // and the gauge does not count as ready while there is one. Its button and its touch area must
    // both be enabled as well.
    bool Charged(const ButtonsScript& button) {
        return CanvasLayout::Build(runtime(), kWidth, kHeight).TouchTarget(-1.0f, -1.0f).Get() ==
                   nullptr &&
               button.Object().Find<Button>()->IsInteractable() &&
               button.Object().Find<TouchArea>()->IsEnabled();
    }
    // Relies on SetUp having installed a SimulatedAdNetwork.
    SimulatedAdNetwork& network() { return *AdService::Of(runtime()).Simulated(); }

    std::unique_ptr<WindowHost> host;
    LevelSelectionContent hub;
    WebShooterContent shooter;
    EconomyContent economy;
};

TEST_F(WindowPlayTest, FromTheHubToASuperShotAnUnlockedLevelAndAPaidVideo) {
    // ---- the web-shooter, up to a super shot: Space fires, the mouse clicks the gauge
    Click(*hub.playButton);
    ASSERT_TRUE(shooter.ui->IsShown());
    ButtonsScript& lightning = *shooter.superButtons.front();
    // Each round is one shot and 15 frames, one inside Key and 14 here, so the loop gives up after
    // 1500 frames. The gauge is checked before each shot, so firing stops as soon as it is full.
    for (int i = 0; i < 100 && !Charged(lightning); ++i) {
        Key(SDLK_SPACE);
        host->RunFrames(14);
    }
    ASSERT_TRUE(Charged(lightning)) << "the lightning gauge never filled";
    EXPECT_GT(RewardedVideoController::Instance->currency, 0);
    Click(lightning.Object());
    EXPECT_TRUE(shooter.game->IsSuper());
    Click(*hub.backButton);
    ASSERT_TRUE(hub.selectPanel->IsShown());

    // ---- a level unlocked by a video, clicked away once it has paid
    Click(*hub.rightButton);
    const LevelSelectionContent::Level& tile = hub.levels[1];
    ASSERT_FALSE(tile.item->available);
    Click(*tile.lock);
    ASSERT_TRUE(economy.simpleLockDialog->IsShown());
    Click(*economy.simpleLockYes);
    ASSERT_TRUE(network().Showing());
    // The 90 frames have to outlast the one-second video. Payment comes with the end of the
    // countdown and not with the closing click, so the level is already available while the ad
    // still shows.
    host->RunFrames(90);
    ASSERT_TRUE(network().Showing()) << "the player closes the video";
    EXPECT_TRUE(tile.item->available) << "the video paid at the end of its countdown";
    ClickAt(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(network().Showing());

    // ---- the video reward
    const int32_t before = RewardedVideoController::Instance->currency;
    Click(*economy.videoReward.control);
    ASSERT_TRUE(economy.rewardDialog->IsShown());
    Click(*economy.rewardYes);
    ASSERT_TRUE(network().Showing());
    host->RunFrames(90);
    // This video is closed from near the corner, the earlier one from the middle of the window.
    ClickAt(10, 10);
    host->RunFrames(2);
    EXPECT_FALSE(network().Showing());
    // Compared with the balance just before the video, because the shots have already earned an
    // amount that is not fixed here.
    EXPECT_GT(RewardedVideoController::Instance->currency, before);
}

}  // namespace
}  // namespace silkline::testing

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WindowKeys.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/window/WindowHost.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/minigames/swing/SwingContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/app/WindowInput.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// How the player came into the web swing: a control mode chosen on its panel, or none yet.
enum class WayIn { ModeChoice, Touch, Cardboard };

// The web swing in a landscape window, played with the mouse and the keys as a player does.
class WindowSwingTest : public PlatformTest, public ::testing::WithParamInterface<WayIn> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        WindowHost::Options options;
        options.hidden = true;
        options.unpaced = true;
        options.width = 480;
        options.height = 270;
        std::string error;
        host = WindowHost::Open(runtime(), options, &error);
        ASSERT_TRUE(host) << error;
        RegisterGameScenes(runtime());
        BindGame1Keys(*host, runtime());
        DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
        runtime().LoadScene(kGameScene);
        host->RunFrames(2);
    }
    void TearDown() override {
        host.reset();
        PlatformTest::TearDown();
    }

    void Click(const SceneObject& control) { WindowInput(runtime(), *host).Click(control); }
    void Key(SDL_Keycode key) { WindowInput(runtime(), *host).Key(key); }

    std::unique_ptr<WindowHost> host;
};

// Escape leads out of the swing to the flight's carousel, in each mode: in the viewer too, where
// the mouse is the viewer's button and cannot click the screen's way back.
TEST_P(WindowSwingTest, EscapeLeadsBackToTheFlight) {
    SwingContent swing = *SceneContent<SwingContent>::Find(runtime());
    Click(*swing.carouselEntry);
    ASSERT_TRUE(swing.modePanel->IsShown());
    if (GetParam() == WayIn::Touch) Click(*swing.touchButton);
    if (GetParam() == WayIn::Cardboard) Click(*swing.cardboardButton);
    ASSERT_EQ(swing.launcher->IsSwinging(), GetParam() != WayIn::ModeChoice);
    const uint64_t built = runtime().ScenesBuilt();

    Key(SDLK_ESCAPE);
    for (int i = 0; i < 240 && runtime().ScenesBuilt() == built; ++i)
        host->RunFrames(1);
    ASSERT_GT(runtime().ScenesBuilt(), built) << "the scene was not reloaded";
    host->RunFrames(2);
    const FlightContent flight = *SceneContent<FlightContent>::Find(runtime());
    EXPECT_TRUE(flight.select->selectContainer->IsShown()) << "back on the carousel";
    EXPECT_FALSE(SceneContent<SwingContent>::Find(runtime())->player->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowSwingTest,
                         ::testing::Values(WayIn::ModeChoice, WayIn::Touch, WayIn::Cardboard));

}  // namespace
}  // namespace silkline::testing

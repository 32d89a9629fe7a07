/*
 * Follows the scripted walk from the hub through the web-shooter to the landscape "game" scene and
 * back to portrait, and checks the order and the timing in its report. The test prepares the store
 * and the scenes, runs one frame and lets PlayJourney drive the rest. Because the frame step is
 * fixed, the times can be compared as exact text.
 */
#include "app/autoplay/JourneyAutoplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "platform/store/SqliteStore.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

using ::testing::HasSubstr;

class JourneyAutoplayTest : public PlatformTest {
protected:
    TempDirectory data;
};

// The walk as `silkline --headless` plays it, at 60 frames a second: each time is the first
// frame at or after it is due, a tenth of a second six frames.
TEST_F(JourneyAutoplayTest, WalksFromTheHubToTheLandscapeSceneAndBack) {
    // The store has to be installed before the unlock is written, and the unlock before the scene
    // loads, so that the hub finds Level 2 open.
    SettingsStore::Install(runtime(), std::make_unique<SqliteStore>(data.Path() / "settings.db"));
    // An earlier run's video unlocked the second level.
    SettingsStore::Current().SetInt("lockitem_13", 1);
    RegisterGameScenes(runtime());
    runtime().LoadScene(kGame1Scene);
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    driver.Frames(1);
    PlayJourney(driver);
    const std::string text = out.str();

    // Stored levels count from zero, so "level = 1" and "index 1" both mean Level 2.
    EXPECT_THAT(text, HasSubstr("Hub: \"game 1\" in portrait, showing Level 1\n"
                                "Hub: switched to Level 2, stored level = 1\n"
                                "Hub: Play opens Level 2 of the web-shooter here\n"
                                "Web-shooter: level 2 open, in the classic look\n"));
    // Times are whole frames rounded to hundredths: the turn at frame 6 is 0.10 s, the load at
    // frame 12 is 0.20 s, and the overlay one frame later, 13/60, reads 0.22 s. In the same way
    // 1.72 s and 1.73 s are the neighbouring frames 103 and 104.
    EXPECT_THAT(text, HasSubstr("Hub: back to the selection, showing Level 2\n"
                                "Hub: time scale 0, Play in 3D with index 1\n"
                                "Play in 3D: the screen turns to landscape at 0.10 s\n"
                                "Play in 3D: \"game 1\" gives way, a load begins at 0.20 s\n"
                                "Play in 3D: the overlay reads \"Loading\" at 0.22 s\n"
                                "Play in 3D: the overlay reads \"Loading.\" at 1.20 s\n"
                                "Play in 3D: the overlay hides at 1.72 s\n"
                                "Play in 3D: in \"game\" (landscape) at 1.73 s\n"
                                "Game: the flight asks how to look around, carrying index 1\n"
                                "Back: the screen turns to portrait at 0.10 s\n"))
        << text;
    // The way back takes the same 1.73 s. The hub then shows Level 1, although it was left on
    // Level 2.
    EXPECT_THAT(text, HasSubstr("Back: in \"game 1\" (portrait) at 1.73 s\n"
                                "Hub: back on the selection, showing Level 1\n"))
        << text;
}

// Without a loaded scene the walk must stop at its first step and say why.
TEST_F(JourneyAutoplayTest, SaysSoWhenTheSceneHasNoLevelSelection) {
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    PlayJourney(driver);
    EXPECT_EQ(out.str(), "Journey: no level selection in this scene\n");
}

}  // namespace
}  // namespace silkline::testing

/*
 * Plays the scripted flight twice in one run, first by touch and then in the cardboard viewer, and
 * checks the report it writes. Play sets up the store and the scenes, loads "game 1" and returns
 * the text of PlayFlight. The balance links the two flights: what the first one earns is what the
 * second one starts from.
 */
#include "app/autoplay/FlightAutoplay.h"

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

class FlightAutoplayTest : public PlatformTest {
protected:
    std::string Play() {
        SettingsStore::Install(runtime(),
                               std::make_unique<SqliteStore>(data.Path() / "settings.db"));
        // All the scenes are registered, not just the hub's, because the play leaves "game 1" for
        // the flight and comes back to it.
        RegisterGameScenes(runtime());
        runtime().LoadScene(kGame1Scene);
        std::ostringstream out;
        AutoplayDriver driver(runtime(), out);
        driver.Frames(1);
        PlayFlight(driver);
        return out.str();
    }

    TempDirectory data;
};

// Both flights as `silkline --headless` plays them at 60 frames a second.
TEST_F(FlightAutoplayTest, FliesByTouchThenInTheViewerAndKeepsTheBalance) {
    const std::string text = Play();
    // Shared by both flights: it begins right after the mode's closing bracket and ends with the
    // line break, so it can be joined to either prefix. Both reach phase 1 at 3.02 s because the
    // time counts from take-off, although one waits 0.02 s after boarding and the other 3.05 s.
    const std::string phases =
        ": phase 1 at 3.02 s of flight, sounds: AirplaneShakeLoop x1, "
        "Explosion x1\n";
    // Joined into one string, these lines must follow each other with nothing in between. The
    // balance goes from 300 to 600 with the 300 of the game-over panel.
    EXPECT_THAT(text, HasSubstr("Flight: Play in 3D from the hub with index 0\n"
                                "Flight (touch): boards the Skyliner, balance 300\n"
                                "Flight (touch): takes off 0.02 s after boarding\n"
                                "Flight (touch)" +
                                phases +
                                "Flight (touch): phase 2 at 5.00 s of flight, sounds: "
                                "PanicScream x1, PanicScreamLoop x1\n"
                                "Flight (touch): phase 3 at 6.60 s of flight, sounds: "
                                "Explosion x1\n"
                                "Flight (touch): phase 4 at 8.60 s of flight, sounds: "
                                "PanicScream x1\n"
                                "Flight (touch): phase 5 at 12.02 s of flight, sounds: Crash x1\n"
                                "Flight (touch): game over at 15.62 s of flight, sounds: none\n"
                                "Flight (touch): \"You got: 300\" on the game-over panel\n"
                                "Flight (touch): balance 600\n"))
        << text;
    // Here the start depends on the gaze: the target comes into view at 1.03 s and the plane
    // leaves at 3.05 s, about two seconds later. The later phases of this flight are not compared.
    EXPECT_THAT(text, HasSubstr("Flight (cardboard): boards the Sunset Express from the carousel\n"
                                "Flight (cardboard): the phone looks away from the start target\n"
                                "Flight (cardboard): looking at the start target 1.03 s after "
                                "boarding\n"
                                "Flight (cardboard): takes off 3.05 s after boarding\n"
                                "Flight (cardboard)" +
                                phases))
        << text;
    // The 600 left by the touch flight must survive the second boarding: 600 + 300 = 900.
    EXPECT_THAT(text, HasSubstr("Flight (cardboard): balance 900 = 600 kept + 300\n"
                                "Flight: back in \"game 1\"\n"))
        << text;
}

// Play is not called, so there is no scene and no hub to start from.
TEST_F(FlightAutoplayTest, SaysSoWithoutAHub) {
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    PlayFlight(driver);
    EXPECT_EQ(out.str(), "Flight: no level selection to start from\n");
}

}  // namespace
}  // namespace silkline::testing

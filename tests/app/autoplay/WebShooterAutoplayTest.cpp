/*
 * Plays the web-shooter demo without a window and checks the text it reports and the currency it
 * leaves behind. RunDemo() opens an SQLite settings store, loads the test scene and hands a driver
 * to PlayWebShooter(), whose output the tests search. Because the store's file lies in a directory
 * owned by the fixture, two runs in one test share a balance.
 */
#include "app/autoplay/WebShooterAutoplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "platform/store/SqliteStore.h"
#include "tests/scenes/minigames/webshooter/WebShooterTestScene.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

class WebShooterAutoplayTest : public PlatformTest {
protected:
    // One run of the demo's web-shooter on the settings file, as `silkline --headless` has it.
    std::string RunDemo() {
        // Each run opens the same path again, so it starts from the balance an earlier run saved
        // there.
        SettingsStore::Install(runtime(),
                               std::make_unique<SqliteStore>(data.Path() / "settings.db"));
        RegisterWebShooterTestScene(runtime());
        runtime().LoadScene(kWebShooterTestScene);
        std::ostringstream out;
        AutoplayDriver driver(runtime(), out);
        PlayWebShooter(driver);
        return out.str();
    }

    TempDirectory data;
};

TEST_F(WebShooterAutoplayTest, PlaysLevelOneThroughALightningSuperShotAndTheBalanceCarriesOver) {
    const std::string first = RunDemo();
    EXPECT_NE(first.find("Web-shooter: level 1 open\n"), std::string::npos) << first;
    EXPECT_NE(first.find("webs fired, lightning gauge full\n"), std::string::npos) << first;
    EXPECT_NE(first.find("lightning webs fired, super shot over\n"), std::string::npos) << first;
    EXPECT_NE(first.find("Sounds played: LightningLoop x1, WebScreen x"), std::string::npos)
        << first;
    // The offsets 19 and 10 are the lengths of the two labels, and stoi stops at the first
    // character after the digits.
    const int score = std::stoi(first.substr(first.find("Web-shooter score: ") + 19));
    const int balance = std::stoi(first.substr(first.find("Currency: ") + 10));
    EXPECT_GT(score, 20);
    // One unit per shot, whatever the web; lightning webs score 1.25 each.
    EXPECT_LT(balance, score);
    // 30 plain and 8 lightning webs would score 40 for a balance of 38, below 1.25 * 38 = 47.5.
    EXPECT_GT(1.25 * balance, score);

    Restart();
    const std::string second = RunDemo();
    EXPECT_EQ(std::stoi(second.substr(second.find("Currency: ") + 10)), 2 * balance)
        << "the second run adds as much again to the stored balance";
}

TEST_F(WebShooterAutoplayTest, SaysSoWhenTheSceneHasNoWebShooter) {
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    PlayWebShooter(driver);
    EXPECT_EQ(out.str(), "Web-shooter: not in this scene\n");
}

}  // namespace
}  // namespace silkline::testing

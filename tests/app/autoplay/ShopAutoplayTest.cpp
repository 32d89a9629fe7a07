/*
 * Runs the scripted shop visit and checks each purchase against the balance. Visit prepares the
 * store, the clock and a small "game 1" scene, then returns what PlayShop reports. A second visit
 * on the same settings file shows that the item, its levels, its colour and the remaining balance
 * are kept.
 */
#include "app/autoplay/ShopAutoplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/ManualWallClock.h"
#include "platform/store/SqliteStore.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/shop/ShopContent.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

class ShopAutoplayTest : public PlatformTest {
protected:
    // One visit of the shop on the settings file, as `silkline --headless` makes it, some
    // minutes after the first; the first run starts with the balance that the web-shooter and
    // the ads left.
    std::string Visit(int32_t startingBalance = -1, double minutesLater = 0.0) {
        SettingsStore::Install(runtime(),
                               std::make_unique<SqliteStore>(data.Path() / "settings.db"));
        auto wallClock = std::make_unique<ManualWallClock>();
        wallClock->AdvanceSeconds(60.0 * minutesLater);
        LocalClock::Current().SetWallClock(std::move(wallClock));
        // A negative balance means to leave the stored one alone, while 0 would be written as a
        // real balance. The write comes after the store is installed and before the scene that
        // reads it is built.
        if (startingBalance >= 0) SettingsStore::Current().SetInt("shopcurrency", startingBalance);
        // This "game 1" holds just the economy and the shop. The economy comes first because the
        // shop is built on its controller.
        runtime().RegisterScene("game 1", [](Runtime& rt) {
            const EconomyContent economy = BuildEconomyContent(rt);
            BuildShopContent(rt, *economy.controller);
        });
        runtime().LoadScene("game 1");
        std::ostringstream out;
        AutoplayDriver driver(runtime(), out);
        driver.Frames(1);
        PlayShop(driver);
        return out.str();
    }

    TempDirectory data;
};

TEST_F(ShopAutoplayTest, BuysAnItemTwoLevelsAndAColourAndTheNextRunFindsThemKept) {
    // The sums run through: 2341 + 500 = 2841, then less 1000, 200, 500 and 600 leaves 541. The
    // last three numbers of the result repeat the Power level, the Reach level and the colour.
    EXPECT_EQ(Visit(2341),
              "Shop: collected the free reward first, balance 2341 -> 2841\n"
              "Shop: opened, balance 2841\n"
              "Shop: Titan bought for 1000, balance 1841\n"
              "Shop: Power level 1 bought for 200, balance 1641\n"
              "Shop: Power level 2 bought for 500, balance 1141\n"
              "Shop: Colour 1 bought for 600 and selected, balance 541\n"
              "Shop: Titan: Power 2/5, Reach 0/4, Colour 1 in use (result 21 2 0 1), "
              "balance 541\n");

    Restart();
    // Passing -1 keeps the 541 of the first visit. Power level 3 at 1000 is out of reach, so the
    // visit goes on to select Colour 0, which costs nothing, and the balance stays at 541. No free
    // reward is collected ten minutes after the last one.
    EXPECT_EQ(Visit(-1, 10.0),
              "Shop: opened, balance 541\n"
              "Shop: Titan is owned since an earlier run, with Power 2/5, Reach 0/4, Colour 1 "
              "in use\n"
              "Shop: Power level 3 costs 1000, more than the balance of 541\n"
              "Shop: Colour 0 selected\n"
              "Shop: Titan: Power 2/5, Reach 0/4, Colour 0 in use (result 21 2 0 0), "
              "balance 541\n");
    EXPECT_FALSE(runtime().FindObject("ShopPanel")->IsShown()) << "the visit closes the shop";
}

TEST_F(ShopAutoplayTest, ANewPlayerCannotAffordTheItem) {
    // With an empty store and no balance given, the player has 800 when the item is tried, 200
    // short of its price.
    const std::string out = Visit();
    EXPECT_THAT(out, ::testing::HasSubstr("Shop: Titan costs 1000, more than the balance of 800\n"))
        << out;
}

// No scene is loaded, so the visit must end after one line without buying anything.
TEST_F(ShopAutoplayTest, SaysSoWhenTheSceneHasNoShop) {
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    PlayShop(driver);
    EXPECT_EQ(out.str(), "Shop: not in this scene\n");
}

}  // namespace
}  // namespace silkline::testing

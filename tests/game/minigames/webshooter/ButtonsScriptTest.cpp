/*
 * Checks how the three super-shot gauges charge, drain and switch their buttons, using the scene
 * and frame length of WebShooterTest. A press opens a window of one second of game time, in which
 * each gauge gains frame time over its maxTime per frame; outside it they drain. The tests count
 * frames exactly, since a press reaches the gauges one frame late and a full gauge becomes
 * clickable one frame after it fills.
 */
#include "game/minigames/webshooter/ButtonsScript.h"

#include <gtest/gtest.h>

#include "tests/game/minigames/webshooter/WebShooterTest.h"

namespace silkline::testing {
namespace {

class ButtonsScriptTest : public WebShooterTest {};

TEST_F(ButtonsScriptTest, GaugesChargeAtRateOverMaxTimeWhileTheWindowIsOpenAndDrainInThreeSeconds) {
    Build();
    game->Open(0);
    Step();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Fill(i), 0.0f) << "empty at start";

    game->PressButton();
    Step();  // the window opens for the gauges from the next frame
    float before[3] = {Fill(0), Fill(1), Fill(2)};
    game->PressButton();
    // Four frames are 0.5 s, so lightning gains 0.5 / 4 = 0.125, acid 0.5 and fire 0.005.
    Steps(4);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Fill(i) - before[i], 4 * kDt / kMaxTime[i], 1e-6) << "button " << i;

    // One second after the last press the window closes and every gauge drains.
    Steps(8);
    float charged = Fill(1);
    Steps(4);
    EXPECT_NEAR(charged - Fill(1), 4 * kDt / 3.0, 1e-6);
    // 24 frames are 3 s, enough to drain even a full gauge, so all must have stopped at 0.
    Steps(24);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fill(i), 0.0f) << "stops at exactly 0";
        EXPECT_FALSE(TouchOn(i));
    }
}

TEST_F(ButtonsScriptTest, AFullGaugeIsClickableWhileTheWindowIsOpenAndDeafOnceItCloses) {
    Build();
    game->Open(0);
    // Acid fills in one second: eight frames of charge at 1/8 each, from the frame after the
    // first press.
    for (int frame = 0; frame < 9; ++frame) {
        game->PressButton();
        Step();
        EXPECT_FALSE(TouchOn(1));
        EXPECT_FALSE(Interactable(1)) << "charging, frame " << frame;
    }
    EXPECT_EQ(Fill(1), 1.0f);
    // This tenth press keeps the window open for the frame in which the full gauge is noticed.
    game->PressButton();
    Step();
    EXPECT_TRUE(TouchOn(1));
    EXPECT_TRUE(Interactable(1));
    EXPECT_FALSE(TouchOn(0)) << "lightning is still charging";

    Steps(9);  // the window has closed
    EXPECT_FALSE(TouchOn(1));
    EXPECT_TRUE(Interactable(1)) << "draining leaves the UI button as it was";
    EXPECT_LT(Fill(1), 1.0f);
}

TEST_F(ButtonsScriptTest, WithNoChargeTimeAGaugeFillsOnTheFirstFrameOfGameTimeThatChargesIt) {
    for (float maxTime : {0.0f, -2.0f}) {
        SCOPED_TRACE(::testing::Message() << "maxTime " << maxTime);
        Restart();
        Build();
        game->Open(0);
        buttons[1]->maxTime = maxTime;
        runtime().SetTimeScale(0.0f);
        game->PressButton();
        // These frames let the press take effect, so the window is already open when game time
        // starts again and the very next frame charges.
        Steps(3);
        EXPECT_EQ(Fill(1), 0.0f) << "no game time, no charge";
        EXPECT_FALSE(TouchOn(1));

        runtime().SetTimeScale(1.0f);
        Step();
        EXPECT_EQ(Fill(1), 1.0f);
        Step();
        EXPECT_TRUE(TouchOn(1));
        EXPECT_TRUE(Interactable(1));
        EXPECT_NEAR(Fill(0), 2 * kDt / kMaxTime[0], 1e-6) << "the other gauges charge as ever";
    }
}

}  // namespace
}  // namespace silkline::testing

#include "game/presentation/SpriteBlinker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Sprite.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// Frames of 1/8 s, so that the blink timer's sums are exact.
class SpriteBlinkerTest : public PlatformTest {
protected:
    static constexpr double kDt = 0.125;
    static constexpr float kStep = 0.125f / 3.0f;

    SpriteBlinker& AddBlinker(bool isStatic, float startDelay,
                              SpriteBlinkerEndAction endAction = SpriteBlinkerEndAction::None) {
        SceneObject& object = runtime().CreateObject("Hint");
        sprite = &object.Add<Sprite>();
        SpriteBlinker& blinker = object.Add<SpriteBlinker>();
        blinker.isStatic = isStatic;
        blinker.startDelay = startDelay;
        blinker.endAction = endAction;
        Step();
        return blinker;
    }
    void Step(double dt = kDt) { PlatformTest::Step(dt); }
    void RunFor(double seconds) { PlatformTest::RunFor(seconds, kDt); }
    bool Visible() const { return sprite->IsEnabled(); }

    Sprite* sprite = nullptr;
};

// Alpha 1, period 3 s, delay 1 s: empty after 3 s of blink time, then fading in, and stopped
// after 4 s with about a third of the alpha back.
TEST_F(SpriteBlinkerTest, OnePeriodFadesOutAndPartlyBackIn) {
    for (auto endAction : {SpriteBlinkerEndAction::None, SpriteBlinkerEndAction::SpriteOff}) {
        SCOPED_TRACE(static_cast<int>(endAction));
        Restart();
        SpriteBlinker& blinker = AddBlinker(false, 1.0f, endAction);
        EXPECT_FALSE(Visible());
        RunFor(2.0);
        EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);

        blinker.StartBlink();
        EXPECT_TRUE(Visible());
        RunFor(3.0);
        EXPECT_NEAR(sprite->Alpha(), 0.0f, 1e-5f);
        EXPECT_TRUE(blinker.IsStarted());
        Step();
        EXPECT_NEAR(sprite->Alpha(), kStep, 1e-5f);

        RunFor(1.0 - kDt);
        EXPECT_FALSE(blinker.IsStarted());
        EXPECT_NEAR(sprite->Alpha(), 1.0f / 3.0f, 1e-4f);
        EXPECT_FLOAT_EQ(blinker.BlinkTimer(), 1.0f);
        EXPECT_EQ(Visible(), endAction == SpriteBlinkerEndAction::None);

        // Idle: nothing moves; the next period picks the fade up where it stopped and lasts
        // blinkDuration alone.
        RunFor(2.0);
        EXPECT_NEAR(sprite->Alpha(), 1.0f / 3.0f, 1e-4f);
        blinker.StartBlink();
        EXPECT_TRUE(Visible());
        Step();
        EXPECT_NEAR(sprite->Alpha(), 1.0f / 3.0f + kStep, 1e-4f);
        RunFor(3.0 - kDt);
        EXPECT_FALSE(blinker.IsStarted());
    }
}

// A static blinker with no delay starts at once and restarts after every stop, for good.
TEST_F(SpriteBlinkerTest, StaticWithoutDelayBlinksForGood) {
    SpriteBlinker& blinker = AddBlinker(true, 0.0f);
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(blinker.IsStarted());
    RunFor(30.0);
    float lowest = 1.0f;
    float highest = 0.0f;
    int stops = 0;
    for (int i = 0; i < 8 * 12; ++i) {
        Step();
        lowest = std::min(lowest, sprite->Alpha());
        highest = std::max(highest, sprite->Alpha());
        if (!blinker.IsStarted()) ++stops;
        EXPECT_LE(blinker.BlinkTimer(), 3.0f);
    }
    EXPECT_TRUE(Visible());
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_NEAR(highest, 1.0f, 1e-4f);
    // Twelve seconds are four periods of 3 s, each ended by one stop.
    EXPECT_EQ(stops, 4);
}

// A static blinker with a delay waits for a start, hidden: its timer runs only while blinking.
TEST_F(SpriteBlinkerTest, StaticWithDelayStaysHiddenUntilStarted) {
    SpriteBlinker& blinker = AddBlinker(true, 1.0f);
    RunFor(20.0);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(blinker.IsStarted());
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);

    blinker.StartBlink();
    RunFor(10.0);
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(blinker.IsStarted() || blinker.BlinkTimer() == 1.0f);
    EXPECT_LT(sprite->Alpha(), 1.0f);
}

// The fade is game time: at time scale 0 it holds.
TEST_F(SpriteBlinkerTest, StandsStillAtTimeScaleZero) {
    SpriteBlinker& blinker = AddBlinker(false, 1.0f);
    blinker.StartBlink();
    RunFor(1.0);
    const float alpha = sprite->Alpha();
    FrameTime::SetScale(0.0f);
    RunFor(5.0);
    EXPECT_FLOAT_EQ(sprite->Alpha(), alpha);
    EXPECT_TRUE(blinker.IsStarted());
}

}  // namespace
}  // namespace silkline::testing

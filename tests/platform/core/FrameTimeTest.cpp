/*
 * Tests frame and physics timing under different time scales, and the reset of static state.
 * PhysicsCounter notes the steps it gets and the delta seen in each callback, while the tests
 * change the scale and run one second of unscaled time at a time.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Static.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class PhysicsCounter : public Component {
public:
    int steps = 0;
    float deltaInStep = 0.0f;
    float deltaInFrame = 0.0f;

protected:
    void OnPhysicsStep() override {
        ++steps;
        // The same Delta() gives the fixed step here and the frame's scaled time in OnFrame.
        deltaInStep = FrameTime::Delta();
    }
    void OnFrame() override { deltaInFrame = FrameTime::Delta(); }
};

class FrameTimeTest : public PlatformTest {};

TEST_F(FrameTimeTest, PhysicsStepsEveryTwoHundredthsOfScaledTime) {
    auto& counter = runtime().CreateObject("c").Add<PhysicsCounter>();
    Step(0.0);  // starts it
    RunFor(1.0, 0.05);
    // 1.0 s in steps of 0.02 s makes 50, spread over 20 frames of 0.05 s.
    EXPECT_EQ(counter.steps, 50);
    EXPECT_FLOAT_EQ(counter.deltaInStep, 0.02f);
    EXPECT_FLOAT_EQ(counter.deltaInFrame, 0.05f);

    runtime().SetTimeScale(0.0f);
    RunFor(1.0, 0.05);
    EXPECT_EQ(counter.steps, 50);
    EXPECT_FLOAT_EQ(counter.deltaInFrame, 0.0f);
    EXPECT_FLOAT_EQ(FrameTime::UnscaledDelta(), 0.05f);

    runtime().SetTimeScale(0.5f);
    RunFor(1.0, 0.05);
    // At half scale one second adds 0.5 s, or 25 steps. Scaled time is then 1 + 0 + 0.5 = 1.5 s
    // against 3 s unscaled.
    EXPECT_EQ(counter.steps, 75);
    EXPECT_NEAR(FrameTime::Elapsed(), 1.5, 1e-9);
    EXPECT_NEAR(FrameTime::UnscaledElapsed(), 3.0, 1e-9);
}

TEST_F(FrameTimeTest, ANegativeTimeScaleIsRefused) {
    FrameTime::SetScale(-1.0f);
    EXPECT_FLOAT_EQ(FrameTime::Scale(), 1.0f);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

struct WithStatics {
    static inline Static<bool> flag{true};
    static inline Static<int> counter{3};
    static inline Static<Ref<SceneObject>> instance;
    static inline Static<Event<>> changed;
};

TEST_F(FrameTimeTest, StaticStateGoesBackToItsInitialValues) {
    WithStatics::flag = false;
    WithStatics::counter = 9;
    WithStatics::instance = Ref<SceneObject>(runtime().CreateObject("single"));
    WithStatics::changed.Subscribe(Handler<>::Lambda([] {}));
    EXPECT_TRUE(WithStatics::instance);

    // Restores the values given at declaration, not zeros: counter goes from 9 back to 3.
    StaticState::ResetAll();
    EXPECT_TRUE(WithStatics::flag);
    EXPECT_EQ(WithStatics::counter, 3);
    EXPECT_FALSE(WithStatics::instance);
    EXPECT_TRUE(WithStatics::changed.IsEmpty());
}

}  // namespace
}  // namespace silkline::testing

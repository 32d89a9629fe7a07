/*
 * Plays a three-image SpriteAnimation through steps of simulated time and checks the frame number,
 * the image put on the sprite and whether it is still playing. The fixture sets 10 frames per
 * second, so each frame lasts 0.1 s and the expected frames follow from the time elapsed since the
 * start or the last Reset. Further tests cover one-shot playback, the time scale and an object
 * without a sprite.
 */
#include "platform/ui/SpriteAnimation.h"

#include <gtest/gtest.h>

#include "platform/ui/Sprite.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class SpriteAnimationTest : public PlatformTest {
protected:
    SpriteAnimationTest()
        : object(runtime().CreateObject("effect")),
          sprite(object.Add<Sprite>()),
          animation(object.Add<SpriteAnimation>()) {
        animation.frames = {"a", "b", "c"};
        animation.framesPerSecond = 10.0f;
    }

    SceneObject& object;
    Sprite& sprite;
    SpriteAnimation& animation;
};

// When looping, the frame is the number of completed frame times modulo 3. After 0.55 s that is 5
// % 3 = 2, and after 0.75 s it is 7 % 3 = 1, so leftover time carries over between steps.
TEST_F(SpriteAnimationTest, AdvancesAtItsFrameRateAndLoops) {
    struct StepCase {
        double dt;
        size_t frame;
        const char* image;
    };
    const StepCase steps[] = {
        {0.04, 0, "a"},                                 // the first frame is shown when it starts
        {0.06, 1, "b"}, {0.1, 2, "c"},  {0.1, 0, "a"},  // around again after the last
        {0.1, 1, "b"},  {0.15, 2, "c"}, {0.2, 1, "b"},  // a long frame skips ahead
    };
    double elapsed = 0.0;
    for (const StepCase& step : steps) {
        Step(step.dt);
        elapsed += step.dt;
        SCOPED_TRACE(elapsed);
        EXPECT_EQ(animation.CurrentFrame(), step.frame);
        EXPECT_EQ(sprite.Image(), step.image);
        EXPECT_TRUE(animation.IsPlaying());
    }
}

TEST_F(SpriteAnimationTest, OneShotStopsOnItsLastFrameAndResetReplaysIt) {
    animation.loop = false;
    // The last frame runs from 0.2 s to 0.3 s, so at 0.29 s it is showing but not yet finished.
    // Playback ends when its time is up, not when it appears.
    RunFor(0.29, 0.01);
    EXPECT_EQ(animation.CurrentFrame(), 2u);
    EXPECT_TRUE(animation.IsPlaying());
    RunFor(0.5, 0.1);
    EXPECT_EQ(animation.CurrentFrame(), 2u);
    EXPECT_EQ(sprite.Image(), "c");
    EXPECT_FALSE(animation.IsPlaying());

    animation.Reset();
    // No Step has run since Reset, so Reset itself must put the first image back on the sprite and
    // resume playing.
    EXPECT_EQ(animation.CurrentFrame(), 0u);
    EXPECT_EQ(sprite.Image(), "a");
    EXPECT_TRUE(animation.IsPlaying());
    Step(0.1);
    EXPECT_EQ(animation.CurrentFrame(), 1u);
}

TEST_F(SpriteAnimationTest, ResetRestartsTheFrameClock) {
    // Leaves the animation 0.05 s into frame 1, so a clock that was not reset would show in the
    // next steps.
    Step(0.15);
    ASSERT_EQ(animation.CurrentFrame(), 1u);
    animation.Reset();
    // Without the clock going back too, these 0.05 s would complete frame 1 and show frame 2.
    Step(0.05);
    EXPECT_EQ(animation.CurrentFrame(), 0u);
    Step(0.05);
    EXPECT_EQ(animation.CurrentFrame(), 1u);
}

TEST_F(SpriteAnimationTest, FollowsGameTimeUnlessToldToIgnoreTheTimeScale) {
    struct Case {
        bool ignoreTimeScale;
        size_t frameWhilePaused;
    };
    // With the time scale at 0, a step of 0.25 s adds no game time and frame 0 stays. Ignoring the
    // scale, the same step completes two frames of 0.1 s.
    for (const Case c : {Case{false, 0}, Case{true, 2}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        animation.ignoreTimeScale = c.ignoreTimeScale;
        // Both cases share one animation, so each must start again from frame 0.
        animation.Reset();
        runtime().SetTimeScale(0.0f);
        Step(0.25);
        EXPECT_EQ(animation.CurrentFrame(), c.frameWhilePaused);
        runtime().SetTimeScale(1.0f);
    }
}

// The object has no Sprite to show images on, yet the frame number must still advance.
TEST_F(SpriteAnimationTest, WithoutASpriteItStillCounts) {
    SceneObject& bare = runtime().CreateObject("bare");
    auto& counting = bare.Add<SpriteAnimation>();
    counting.frames = {"x", "y"};
    counting.framesPerSecond = 10.0f;
    Step(0.1);
    EXPECT_EQ(counting.CurrentFrame(), 1u);
}

}  // namespace
}  // namespace silkline::testing

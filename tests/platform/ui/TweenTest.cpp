#include <gtest/gtest.h>

#include "platform/ui/AlphaTween.h"
#include "platform/ui/Label.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/Sprite.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// A 2-second slide from (0, 0) to (100, 40), started by hand.
class PositionTweenTest : public PlatformTest {
protected:
    PositionTweenTest()
        : object(runtime().CreateObject("panel")), tween(object.Add<PositionTween>()) {
        tween.from = {0.0f, 0.0f, 1.0f};
        tween.to = {100.0f, 40.0f, 1.0f};
        tween.duration = 2.0f;
        tween.playOnEnable = false;
        tween.onFinished.Subscribe(Handler<>::Lambda([this] { ++finished; }));
    }

    float X() const { return object.LocalPosition().x; }

    SceneObject& object;
    PositionTween& tween;
    int finished = 0;
};

TEST_F(PositionTweenTest, PlaysForwardToTheEndAndStops) {
    tween.PlayForward();
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.5);
    EXPECT_EQ(object.LocalPosition(), Vector3(25.0f, 10.0f, 1.0f));
    EXPECT_FLOAT_EQ(tween.Factor(), 0.25f);
    Step(1.0);
    EXPECT_FLOAT_EQ(X(), 75.0f);
    EXPECT_EQ(finished, 0);
    Step(1.0);  // past the end: it stops there
    EXPECT_EQ(object.LocalPosition(), Vector3(100.0f, 40.0f, 1.0f));
    EXPECT_FLOAT_EQ(tween.Factor(), 1.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(finished, 1);
    Step(1.0);
    EXPECT_FLOAT_EQ(X(), 100.0f);
    EXPECT_EQ(finished, 1);
}

TEST_F(PositionTweenTest, ReverseFromTheEndTakesTheWholeDuration) {
    tween.PlayForward();
    RunFor(2.0, 0.1);
    ASSERT_EQ(finished, 1);

    tween.PlayReverse();
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 75.0f);
    Step(1.0);
    EXPECT_FLOAT_EQ(X(), 25.0f);
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(finished, 2);
}

TEST_F(PositionTweenTest, ReverseMidwayTurnsBackFromWhereItStands) {
    tween.PlayForward();
    Step(0.5);
    tween.PlayReverse();
    EXPECT_FALSE(tween.IsForward());
    Step(0.25);
    EXPECT_FLOAT_EQ(X(), 12.5f);
    Step(0.25);  // back at the start after the time it had run, not the full duration
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(finished, 1);

    tween.PlayForward();  // and off again from the start
    Step(1.0);
    EXPECT_FLOAT_EQ(X(), 50.0f);
}

TEST_F(PositionTweenTest, ResetAppliesTheStartAtOnceAndStops) {
    tween.PlayForward();
    Step(1.5);
    tween.ResetToBeginning();
    EXPECT_EQ(object.LocalPosition(), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(tween.Factor(), 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(finished, 0);

    // Reset on a tween that was never played, on an object not yet shown, still places it.
    SceneObject& hidden = runtime().CreateObject("hidden");
    hidden.Hide();
    auto& other = hidden.Add<PositionTween>();
    other.from = {5.0f, 6.0f, 0.0f};
    other.ResetToBeginning();
    EXPECT_EQ(hidden.LocalPosition(), Vector3(5.0f, 6.0f, 0.0f));
}

TEST_F(PositionTweenTest, TimeScaleZeroStopsOnlyTweensOnGameTime) {
    struct Case {
        bool ignoreTimeScale;
        float xAfterHalfASecond;
    };
    for (const Case c : {Case{true, 25.0f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        tween.ResetToBeginning();
        tween.ignoreTimeScale = c.ignoreTimeScale;
        runtime().SetTimeScale(0.0f);
        tween.PlayForward();
        Step(0.5);
        EXPECT_FLOAT_EQ(X(), c.xAfterHalfASecond);
        runtime().SetTimeScale(1.0f);
    }
    // At half speed a second of the clock is half a second of the tween's game time.
    tween.ResetToBeginning();
    runtime().SetTimeScale(0.5f);
    tween.PlayForward();
    Step(1.0);
    EXPECT_FLOAT_EQ(X(), 25.0f);
}

TEST_F(PositionTweenTest, ProgressGoesThroughTheCurve) {
    tween.curve = KeyframeCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    tween.PlayForward();
    Step(0.5);  // factor 0.25: 3 x 0.25^2 - 2 x 0.25^3 of the way
    EXPECT_FLOAT_EQ(X(), 15.625f);
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 50.0f);
}

TEST_F(PositionTweenTest, ZeroDurationJumpsToTheEndInOneFrame) {
    tween.duration = 0.0f;
    tween.PlayForward();
    Step(0.01);
    EXPECT_FLOAT_EQ(X(), 100.0f);
    EXPECT_EQ(finished, 1);
    tween.PlayReverse();
    Step(0.01);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(finished, 2);
}

TEST_F(PositionTweenTest, EnablingPlaysItWhenPlayOnEnableIsSet) {
    tween.playOnEnable = true;
    tween.SetEnabled(false);
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 0.0f);

    tween.SetEnabled(true);
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 25.0f);

    // Hidden, it pauses; shown again, it carries on.
    object.Hide();
    Step(0.5);
    object.Show();
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 50.0f);

    RunFor(1.0, 0.25);
    ASSERT_EQ(finished, 1);
    // Already at its end, a new enable leaves it there and finishes nothing.
    tween.SetEnabled(false);
    tween.SetEnabled(true);
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(PositionTweenTest, WithoutPlayOnEnableOnlyPlayStartsIt) {
    tween.SetEnabled(false);
    tween.SetEnabled(true);
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(tween.IsPlaying());

    tween.SetEnabled(false);
    tween.PlayForward();  // switches it back on
    EXPECT_TRUE(tween.IsEnabled());
    Step(0.5);
    EXPECT_FLOAT_EQ(X(), 25.0f);
}

TEST_F(PositionTweenTest, PlayOnEnableSetRightAfterAddingIsHonoured) {
    // The object is already in the scene, so the enable happened inside Add.
    SceneObject& other = runtime().CreateObject("other");
    auto& late = other.Add<PositionTween>();
    late.playOnEnable = false;
    late.to = {10.0f, 0.0f, 0.0f};
    Step(0.5);
    EXPECT_FALSE(late.IsPlaying());
    EXPECT_FLOAT_EQ(other.LocalPosition().x, 0.0f);
}

class AlphaTweenTest : public PlatformTest {};

TEST_F(AlphaTweenTest, FadesTheSpritesAndLabelsOfItsObject) {
    SceneObject& object = runtime().CreateObject("title");
    auto& sprite = object.Add<Sprite>();
    auto& label = object.Add<Label>();
    SceneObject& child = runtime().CreateObject("child", &object);
    auto& childSprite = child.Add<Sprite>();
    auto& tween = object.Add<AlphaTween>();
    tween.from = 1.0f;
    tween.to = 0.0f;
    tween.duration = 1.0f;
    // No play call: being switched on is what starts it, as in a scene.

    Step(0.25);
    EXPECT_FLOAT_EQ(sprite.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(label.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(childSprite.Alpha(), 1.0f);

    tween.PlayReverse();
    Step(0.25);
    EXPECT_FLOAT_EQ(sprite.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(label.Alpha(), 1.0f);
    EXPECT_FALSE(tween.IsPlaying());
}

}  // namespace
}  // namespace silkline::testing

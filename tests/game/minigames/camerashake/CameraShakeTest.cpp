/*
 * Starts camera shakes with chosen settings and follows the object's local position and rotation
 * frame by frame until it rests. StartShake makes the first move within the call, and the routine
 * it starts carries on with each Step while IsShaking is true. The constructor of Properties
 * leaves minSpeed at 0, so tests that need a moving shake to come to rest set it before starting.
 * Loops that wait for the end are capped by a number of frames, so a shake that never ends fails
 * the test and does not hang it.
 */
#include "game/minigames/camerashake/CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/FrameTime.h"
#include "platform/core/MathUtil.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using Properties = CameraShake::Properties;

// Frames of an eighth of a second: the progress values land exactly on 0.5.
constexpr double kEighth = 0.125;

class CameraShakeTest : public PlatformTest {
protected:
    CameraShakeTest() {
        rig.SetParent(&seat, false);
        Step(kEighth);  // so that a shake started now sees a frame of this length
    }

    // Takes its arguments in the order of the Properties constructor. The pointer can still be
    // changed before the start, which is how tests add a minSpeed.
    static std::shared_ptr<Properties> Set(float angle, float strength, float speed, float duration,
                                           float noise, float damping, float rotation) {
        return std::make_shared<Properties>(angle, strength, speed, duration, noise, damping,
                                            rotation);
    }

    // Members are initialised in the order of declaration, so rig exists before the shake is added
    // to it, and all three exist when the constructor's body runs.
    SceneObject& seat = runtime().CreateObject("seat");
    SceneObject& rig = runtime().CreateObject("rig");
    CameraShake& shake = rig.Add<CameraShake>();
};

TEST_F(CameraShakeTest, ThePropertiesConstructorClampsThePercentages) {
    // Only the last three values are shares and are held to 0..1: 1.5 becomes 1 and -0.5 becomes
    // 0. The strength of 2 passes unchanged.
    Properties p(30.0f, 2.0f, 5.0f, 1.5f, 1.5f, -0.5f, 0.25f);
    EXPECT_EQ(p.angle, 30.0f);
    EXPECT_EQ(p.strength, 2.0f);
    EXPECT_EQ(p.maxSpeed, 5.0f);
    EXPECT_EQ(p.minSpeed, 0.0f);
    EXPECT_EQ(p.duration, 1.5f);
    EXPECT_EQ(p.noisePercent, 1.0f);
    EXPECT_EQ(p.dampingPercent, 0.0f);
    EXPECT_EQ(p.rotationPercent, 0.25f);
}

TEST_F(CameraShakeTest, WithoutNoiseOrTiltItZigzagsAlongOneLineAndComesToRest) {
    const Vector3 line(std::cos(30.0f * kDegToRad), std::sin(30.0f * kDegToRad), 0.0f);
    auto p = Set(30.0f, 1.0f, 4.0f, 2.0f, 0.0f, 0.5f, 0.0f);
    p->minSpeed = 1.0f;
    shake.StartShake(p);
    float first = 0.0f;
    float farthest = 0.0f;
    for (int frame = 0; frame < 200 && shake.IsShaking(); ++frame) {
        const Vector3 at = rig.LocalPosition();
        // The dot product with the unit vector gives the signed distance along the line. What
        // remains after subtracting that part is the distance off the line, which should be no
        // more than rounding error.
        const float along = Vector3::Dot(at, line);
        EXPECT_LT((at - line * along).Magnitude(), 1e-5f) << "off the line in frame " << frame;
        EXPECT_EQ(rig.LocalRotation(), Quaternion::Identity());
        // Keeps the sign of the first displacement, which shows the starting direction. The
        // farthest point uses the absolute value because the zigzag swings to both sides.
        if (first == 0.0f) first = along;
        farthest = std::max(farthest, std::fabs(along));
        Step(1.0 / 60.0);
    }
    EXPECT_GT(first, 0.0f) << "the first move goes in the direction of the angle";
    EXPECT_GT(farthest, 0.5f);
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(rig.LocalPosition(), Vector3::Zero());
    EXPECT_EQ(rig.LocalRotation(), Quaternion::Identity());
}

TEST_F(CameraShakeTest, WithoutStrengthItEndsAfterOneFrameWithoutMoving) {
    shake.StartShake(Set(0.0f, 0.0f, 5.0f, 1.0f, 0.5f, 0.5f, 1.0f));
    // The start alone does not finish a shake with nowhere to go; the routine notices it in the
    // next frame.
    EXPECT_TRUE(shake.IsShaking());
    Step();
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(rig.LocalPosition(), Vector3::Zero());
    EXPECT_EQ(rig.LocalRotation(), Quaternion::Identity());
}

TEST_F(CameraShakeTest, AtHalfTimeTheDampingCurveSetsTheWaypointsDistance) {
    struct Case {
        float damping;
        float share;
    };
    // At half time the share is (1 - 0.5^e)^3. Without damping e is 2, giving 0.75^3 = 27/64, or
    // 0.84 for a strength of 2. With full damping e is 1/4, giving about 0.159^3 = 0.004.
    const Case cases[] = {
        {0.0f, 27.0f / 64.0f},
        {1.0f, std::pow(1.0f - std::pow(0.5f, 0.25f), 3.0f)},  // under one percent
    };
    for (const Case& c : cases) {
        // Fast enough to reach every waypoint within its frame, so the object stands on it.
        shake.StartShake(Set(0.0f, 2.0f, 1000.0f, 1.0f, 0.0f, c.damping, 0.0f));
        for (int frame = 0; frame < 4; ++frame)
            Step(kEighth);  // the waypoint of this frame was picked at 4/8 of the duration
        EXPECT_NEAR(rig.LocalPosition().Magnitude(), 2.0f * c.share, 1e-5f) << c.damping;
        EXPECT_LT(rig.LocalPosition().Magnitude() / 2.0f, c.damping > 0.5f ? 0.01f : 0.5f);
    }
}

TEST_F(CameraShakeTest, ASecondStartStopsTheFirstAndGoesOnFromTheDisplacedPose) {
    shake.StartShake(Set(90.0f, 1.0f, 3.0f, 2.0f, 0.3f, 0.2f, 1.0f));
    RunFor(0.2, 1.0 / 60.0);
    const Vector3 displaced = rig.LocalPosition();
    const Quaternion tilted = rig.LocalRotation();
    // Guards the test itself: with no displacement or tilt to begin with, the comparisons below
    // would prove nothing.
    ASSERT_GT(displaced.Magnitude(), 0.1f);
    ASSERT_FALSE(tilted == Quaternion::Identity());

    // A shake that cannot move: whatever changes the pose from here on is the first one.
    shake.StartShake(Set(0.0f, 1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f));
    RunFor(1.0, 1.0 / 60.0);
    EXPECT_EQ(rig.LocalPosition(), displaced);
    EXPECT_EQ(rig.LocalRotation(), tilted);
    EXPECT_TRUE(shake.IsShaking()) << "without speed it never arrives";

    // A proper one from there arrives at rest.
    auto p = Set(0.0f, 0.5f, 3.0f, 0.5f, 0.0f, 0.0f, 0.5f);
    p->minSpeed = 0.5f;
    shake.StartShake(p);
    // At speed 3 and frames of 1/60 s the first move covers at most 0.05, so a larger distance
    // would mean a jump back to the rest position.
    EXPECT_LT(Vector3::Distance(rig.LocalPosition(), displaced), 0.1f) << "no jump";
    RunFor(5.0, 1.0 / 60.0);
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(rig.LocalPosition(), Vector3::Zero());
}

TEST_F(CameraShakeTest, WithoutAMinimumSpeedTheLastLegNeverEnds) {
    shake.StartShake(Set(0.0f, 1.0f, 6.0f, 0.5f, 0.0f, 0.0f, 0.0f));
    RunFor(5.0, 1.0 / 60.0);
    EXPECT_TRUE(shake.IsShaking());
    // Long after the half second is over the object still has some way to go, and with a minimum
    // of 0 no speed is left to cover it.
    const Vector3 stuck = rig.LocalPosition();
    RunFor(1.0, 1.0 / 60.0);
    EXPECT_EQ(rig.LocalPosition(), stuck);
}

TEST_F(CameraShakeTest, AShakeWithoutAPositiveDurationGoesStraightToRest) {
    // Progress as time divided by duration would be infinite, negative or NaN here, and a NaN
    // would spread into the position. Hence the check for finite coordinates in every frame.
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float duration : durations) {
        // Starts one unit away so that there is a way back to travel. A normal swing with strength
        // 3 would go past that unit, which the limit on the farthest point detects.
        rig.SetLocalPosition({1.0f, 0.0f, 0.0f});
        auto p = Set(45.0f, 3.0f, 50.0f, duration, 0.5f, 0.0f, 1.0f);
        p->minSpeed = 2.0f;
        shake.StartShake(p);
        float farthest = 0.0f;
        for (int frame = 0; frame < 120 && shake.IsShaking(); ++frame) {
            const Vector3 at = rig.LocalPosition();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << duration;
            farthest = std::max(farthest, at.Magnitude());
            Step(1.0 / 60.0);
        }
        EXPECT_LE(farthest, 1.0f) << "no full-strength swing for duration " << duration;
        EXPECT_FALSE(shake.IsShaking()) << duration;
        EXPECT_EQ(rig.LocalPosition(), Vector3::Zero()) << duration;
    }
    // At rest already, it ends after one frame, as a shake without strength does.
    shake.StartShake(Set(45.0f, 3.0f, 50.0f, 0.0f, 0.5f, 0.0f, 1.0f));
    Step();
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(rig.LocalPosition(), Vector3::Zero());
}

TEST_F(CameraShakeTest, AtTimeScaleZeroTheShakeHoldsItsPose) {
    shake.StartShake(Set(0.0f, 1.0f, 3.0f, 2.0f, 0.5f, 0.2f, 1.0f));
    RunFor(0.3, 1.0 / 60.0);
    const Vector3 held = rig.LocalPosition();
    FrameTime::SetScale(0.0f);
    // Frames keep running, but each has a scaled length of zero, so the shake may neither move nor
    // end. One frame at normal scale is enough to move it again.
    RunFor(1.0, 1.0 / 60.0);
    EXPECT_EQ(rig.LocalPosition(), held);
    FrameTime::SetScale(1.0f);
    Step();
    EXPECT_FALSE(rig.LocalPosition() == held);
}

TEST_F(CameraShakeTest, TheDefaultShakeUsesTheComponentsOwnPropertiesAndNoneIsAWarning) {
    shake.StartShake();
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_TRUE(log.Contains("A camera shake was started without properties on rig"));

    shake.shakeProperties = Set(0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    shake.StartShake();
    EXPECT_TRUE(shake.IsShaking());
    // No frame has run since the start, so the displacement comes from the call itself, along x
    // for an angle of 0.
    EXPECT_GT(rig.LocalPosition().x, 0.0f);
}

TEST_F(CameraShakeTest, TheRoutineEndsWithItsObject) {
    shake.StartShake(Set(0.0f, 1.0f, 1.0f, 5.0f, 0.0f, 0.0f, 0.0f));
    const size_t routines = runtime().Routines().Count();
    // Destroying the parent takes rig and its shake along. The routine leaves the count in the
    // next step, when the runtime finds its owner gone.
    runtime().DestroyNow(seat);
    Step();
    EXPECT_EQ(runtime().Routines().Count(), routines - 1);
}

}  // namespace
}  // namespace silkline::testing

/*
 * Checks two small rotation components by setting up an object, stepping a frame and comparing its
 * rotation. HelpRotation derives its object's local rotation from a target, while
 * CustomInputTracking has to hand back the rotation it found.
 */
#include <gtest/gtest.h>

#include "game/controls/CustomInputTracking.h"
#include "game/controls/HelpRotation.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class ControlHelpersTest : public PlatformTest {};

TEST_F(ControlHelpersTest, HelpRotationKeepsTheTargetsVerticalTurnTheOtherWayRound) {
    SceneObject& head = runtime().CreateObject("head");
    SceneObject& rotated = runtime().CreateObject("rotated");
    head.SetLocalEulerAngles({10.0f, 30.0f, 5.0f});
    auto& help = rotated.Add<HelpRotation>();
    help.target = head;
    Step();
    // With the default direction the target's pitch of 10 and roll of 5 are dropped, and its yaw
    // of 30 is negated.
    EXPECT_EQ(rotated.LocalRotation(), Quaternion::Euler(0.0f, -30.0f, 0.0f));

    help.direction = {1.0f, 0.0f, 2.0f};
    Step();
    // The direction scales the target's angles axis by axis: 10 * 1, 30 * 0 and 5 * 2 give (10, 0,
    // 10).
    EXPECT_EQ(rotated.LocalRotation(), Quaternion::Euler(10.0f, 0.0f, 10.0f));

    // Without a target it leaves its object alone.
    runtime().DestroyNow(head);
    rotated.SetLocalEulerAngles({1.0f, 2.0f, 3.0f});
    Step();
    EXPECT_EQ(rotated.LocalRotation(), Quaternion::Euler(1.0f, 2.0f, 3.0f));
}

TEST_F(ControlHelpersTest, TheTrackerLeavesTheOrientationAsItIs) {
    struct Case {
        Vector3 euler;
        double dt;
    };
    const Case cases[] = {
        {{10.0f, 200.0f, 30.0f}, 0.0},  // no time, weight 0
        {{10.0f, 200.0f, 30.0f}, 1.0 / 60.0},
        {{-90.0f, 45.0f, 0.0f}, 0.5},  // looking straight up: the angles are ambiguous
        {{350.0f, -20.0f, 725.0f}, 0.1},
    };
    for (const Case& c : cases) {
        SceneObject& object = runtime().CreateObject("tracked");
        object.SetRotation(Quaternion::Euler(c.euler));
        const Quaternion before = object.Rotation();
        object.Add<CustomInputTracking>().isEnable = true;
        Step(c.dt);
        // With no time passed the components must match exactly, so even a rounding error fails.
        if (c.dt == 0.0) {
            const Quaternion after = object.Rotation();
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
            EXPECT_EQ(after.z, before.z);
            EXPECT_EQ(after.w, before.w);
        } else {
            EXPECT_EQ(object.Rotation(), before) << c.euler.x << ", " << c.euler.y;
        }
        // Removed so that the next case steps with its own tracker alone.
        runtime().DestroyNow(object);
    }
}

}  // namespace
}  // namespace silkline::testing

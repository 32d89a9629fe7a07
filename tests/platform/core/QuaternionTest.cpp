/*
 * Checks rotation arithmetic through its effect on direction vectors, using known turns and round
 * trips. Quaternions are built from an axis and angle, Euler angles or a pair of directions, then
 * applied to a vector or compared with an equivalent rotation. The vector test at the end pins the
 * tolerance on which the exact-looking vector comparisons rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Quaternion.h"

namespace silkline {
namespace {

TEST(QuaternionTest, TheHamiltonProductAppliesTheRightFactorFirst) {
    Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
    Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    // Pitch first turns forward to -y, which the yaw then leaves alone.
    EXPECT_EQ((yaw * pitch) * Vector3::Forward(), Vector3(0.0f, -1.0f, 0.0f));
    // Yaw first turns forward to +x, which the pitch then leaves alone.
    EXPECT_EQ((pitch * yaw) * Vector3::Forward(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(yaw * yaw.Inverse(), Quaternion::Identity());
}

TEST(QuaternionTest, EulerAnglesRoundTripAcrossTheRange) {
    // The x values stay off 90 and 270 degrees, where y and z turn about the same axis and cannot
    // be told apart. 89 and 271 come within one degree of them.
    const Vector3 cases[] = {{10.0f, 20.0f, 30.0f},
                             {350.0f, 0.0f, 5.0f},
                             {45.0f, 300.0f, 180.0f},
                             {89.0f, 10.0f, 20.0f},
                             {271.0f, 200.0f, 359.0f}};
    for (const Vector3& degrees : cases) {
        Quaternion q = Quaternion::Euler(degrees);
        // Compares rotations first, since different angle triples can mean the same one; the
        // angles themselves are then checked within 0.01 degrees.
        EXPECT_EQ(Quaternion::Euler(q.EulerAngles()), q) << degrees.x << " " << degrees.y;
        Vector3 back = q.EulerAngles();
        EXPECT_NEAR(back.x, degrees.x, 1e-2f);
        EXPECT_NEAR(back.y, degrees.y, 1e-2f);
        EXPECT_NEAR(back.z, degrees.z, 1e-2f);
    }
    // Straight up: the readback puts the whole turn into y and still means the same rotation.
    Quaternion up = Quaternion::Euler(270.0f, 30.0f, 40.0f);
    EXPECT_EQ(Quaternion::Euler(up.EulerAngles()), up);
    EXPECT_FLOAT_EQ(up.EulerAngles().z, 0.0f);
}

// From 10 to 350 degrees the short way is 20 degrees through zero, so halfway is no rotation and a
// quarter of the way is 5 degrees from a. The half angles are 5 and 175 degrees, so the dot
// product is cos 170, below zero, and one side must be negated to take that way.
TEST(QuaternionTest, SlerpTakesTheShorterArc) {
    Quaternion a = Quaternion::AngleAxis(10.0f, Vector3::Up());
    Quaternion b = Quaternion::AngleAxis(350.0f, Vector3::Up());
    Quaternion half = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_EQ(half, Quaternion::Identity());
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 5.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Nlerp(a, b, 0.5f), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b) << "t is clamped";
}

TEST(QuaternionTest, FromToAndLookRotationTurnDirectionsOntoEachOther) {
    // The second pair is not of unit length, hence the normalizing below. The opposite pair has a
    // zero cross product and no unique turning axis, so just the resulting direction is checked.
    const Vector3 pairs[][2] = {{Vector3::Forward(), Vector3::Right()},
                                {Vector3::Up(), Vector3(1.0f, 1.0f, 0.0f)},
                                {Vector3::Forward(), -Vector3::Forward()}};
    for (const auto& pair : pairs) {
        Quaternion q = Quaternion::FromToRotation(pair[0], pair[1]);
        EXPECT_EQ(q * pair[0].Normalized(), pair[1].Normalized());
    }
    Quaternion look = Quaternion::LookRotation({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(look * Vector3::Forward(), Vector3(1.0f, 0.0f, 1.0f).Normalized());
    EXPECT_EQ(look * Vector3::Up(), Vector3::Up());
}

// An offset of 9e-6 squares to 8.1e-11, below the limit of 1e-10, while 2e-5 squares to 4e-10,
// above it.
TEST(Vector3Test, EqualityMeansASquaredDistanceBelowOneInTenBillion) {
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f + 9e-6f));
    EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f + 2e-5f));
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Up(), Vector3::Right()), 90.0f);
    // A zero vector has no direction; it normalizes to zero and not to NaN.
    EXPECT_EQ(Vector3().Normalized(), Vector3::Zero());
}

}  // namespace
}  // namespace silkline

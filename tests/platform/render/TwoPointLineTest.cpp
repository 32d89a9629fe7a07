/*
 * Checks how a line with two ends places them in world space or in its object's space, and that
 * hiding the line does not hide the object. The tests create an object in the fixture's runtime,
 * add the line to it and read back what they set.
 */
#include "platform/render/TwoPointLine.h"

#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class TwoPointLineTest : public PlatformTest {};

TEST_F(TwoPointLineTest, PointsInWorldOrLocalSpace) {
    SceneObject& hand = runtime().CreateObject("Web line");
    hand.SetPosition({10, 0, 0});
    hand.SetEulerAngles({0, 90, 0});
    TwoPointLine& line = hand.Add<TwoPointLine>();
    line.SetPoint(0, {1, 2, 3});
    line.SetPoint(1, {4, 5, 6});
    // Index 2 lies past the two ends, and the checks below show that writing it leaves points 0
    // and 1 as they were.
    line.SetPoint(2, {9, 9, 9});
    EXPECT_EQ(line.Point(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.Point(1), Vector3(4, 5, 6));
    EXPECT_EQ(line.WorldPoint(1), Vector3(4, 5, 6));
    line.useWorldSpace = false;
    line.SetPoint(1, {0, 0, 2});
    // Two units along the object's forward, which is world +x.
    EXPECT_EQ(line.WorldPoint(1), Vector3(12, 0, 0));
}

TEST_F(TwoPointLineTest, HidingTheLineLeavesItsObjectShown) {
    TwoPointLine& line = runtime().CreateObject("Web line").Add<TwoPointLine>();
    EXPECT_TRUE(line.IsShown());
    line.SetShown(false);
    EXPECT_FALSE(line.IsShown());
    EXPECT_TRUE(line.Object().IsShown());
    line.SetShown(true);
    EXPECT_TRUE(line.IsShown());
}

}  // namespace
}  // namespace silkline::testing

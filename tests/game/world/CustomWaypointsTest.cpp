/*
 * Checks how a route tool joins groups of markers into one numbered run of points under its own
 * object. The fixture builds the route and two groups, the second one inverse, and each test then
 * collects. Collecting copies the markers in group order and hides the originals, while showing
 * brings markers back and clearing removes the copies.
 */
#include "game/world/CustomWaypoints.h"

#include <gtest/gtest.h>

#include "game/world/BotVisibility.h"
#include "game/world/WaypointParent.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// Group A with markers a1, a2 and group B with b1, b2, b3 copied in reverse, turned and placed
// about the street, under a route object that stands off the origin.
class CustomWaypointsTest : public PlatformTest {
protected:
    // The tool is added to the route object, so route must stay declared before tool: members are
    // initialised in declaration order.
    CustomWaypointsTest()
        : route(runtime().CreateObject("route")), tool(route.Add<CustomWaypoints>()) {
        // Off the origin, so that a marker position wrongly taken as local to the route would show
        // up as x = 101 instead of 1.
        route.SetPosition({100.0f, 0.0f, 0.0f});
        AddGroup("A", {"a1", "a2"}, false);
        AddGroup("B", {"b1", "b2", "b3"}, true);
    }

    void AddGroup(const std::string& name, std::vector<std::string> markers, bool inverse) {
        SceneObject& group = runtime().CreateObject(name);
        WaypointParent& parent = group.Add<WaypointParent>();
        parent.inverse = inverse;
        for (const std::string& marker : markers) {
            SceneObject& point = runtime().CreateObject(marker, &group);
            // The name sets the place: the digit gives x and the letter gives z, so b3 stands at
            // (3, 0, 20). Names must be one letter and one digit.
            point.SetPosition(
                {static_cast<float>(marker[1] - '0'), 0.0f, marker[0] == 'a' ? 10.0f : 20.0f});
            // Turned so that the identity rotation expected of the copies differs from the
            // markers' own.
            point.SetEulerAngles({0.0f, 45.0f, 0.0f});
            point.Add<BotVisibility>();
            parent.waypoints.emplace_back(point);
        }
        tool.listWaypointParents.emplace_back(group);
    }

    // The names and positions of the route's points, in order.
    std::vector<std::string> Route() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < route.ChildCount(); ++i)
            names.push_back(route.Child(i).Name());
        return names;
    }

    SceneObject& route;
    CustomWaypoints& tool;
};

TEST_F(CustomWaypointsTest, TwoGroupsOneReversedMakeARouteNumberedOneToFive) {
    tool.CollectWaypoints();
    EXPECT_EQ(Route(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // A runs forwards as a1, a2, then B backwards as b3, b2, b1, so x goes 1, 2, 3, 2, 1.
    const Vector3 expected[] = {{1, 0, 10}, {2, 0, 10}, {3, 0, 20}, {2, 0, 20}, {1, 0, 20}};
    ASSERT_EQ(tool.listWaypoints.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        SceneObject& point = *tool.listWaypoints[i];
        EXPECT_EQ(&route.Child(i), &point);
        EXPECT_EQ(point.Position(), expected[i]);  // where its marker stands
        EXPECT_EQ(point.Rotation(), Quaternion::Identity());
        EXPECT_NE(point.Find<BotVisibility>(), nullptr);  // a copy of the marker
    }
    for (const char* marker : {"A/a1", "A/a2", "B/b1", "B/b2", "B/b3"}) {
        SCOPED_TRACE(marker);
        const char* group = marker[0] == 'A' ? "A" : "B";
        // Adding 2 skips the group letter and the slash, so "B/b3" looks up the child "b3".
        EXPECT_FALSE(runtime().FindObject(group)->FindChild(marker + 2)->IsShownSelf());
    }
}

TEST_F(CustomWaypointsTest, CollectingAgainRebuildsTheRouteFromScratch) {
    tool.CollectWaypoints();
    Ref<SceneObject> first = tool.listWaypoints[0];
    tool.CollectWaypoints();
    // The names come out the same both times, so only the expired reference shows that the old
    // points were destroyed.
    EXPECT_FALSE(first);
    EXPECT_EQ(Route(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(CustomWaypointsTest, ShowingAndClearing) {
    tool.CollectWaypoints();
    tool.ShowWaypoints();
    // Collecting had hidden b2, so it is shown here only because of ShowWaypoints.
    EXPECT_TRUE(runtime().FindObject("B")->FindChild("b2")->IsShownSelf());
    tool.ClearWaypoints();
    EXPECT_TRUE(tool.listWaypoints.empty());
    EXPECT_EQ(route.ChildCount(), 0u);
}

TEST_F(CustomWaypointsTest, AGroupWithoutAWaypointParentIsSkippedAndNamed) {
    SceneObject& stray = runtime().CreateObject("lamp posts");
    tool.listWaypointParents.insert(tool.listWaypointParents.begin() + 1, Ref<SceneObject>(stray));
    // The list is now A, lamp posts, B, empty, which puts the empty entry at index 3. Neither
    // skipped entry uses up a number, so the route still runs from 1 to 5.
    tool.listWaypointParents.emplace_back();
    tool.CollectWaypoints();
    EXPECT_EQ(Route(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(log.Contains("The route 'route' skips 'lamp posts', which has no WaypointParent"));
    EXPECT_TRUE(log.Contains("The route 'route' skips an empty entry at listWaypointParents[3]"));
}

}  // namespace
}  // namespace silkline::testing

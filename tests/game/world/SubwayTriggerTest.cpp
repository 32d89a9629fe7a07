/*
 * Sends a player through trigger zones that swap two groups of objects: the zone's flag becomes
 * the shown state of the subway objects, and its opposite that of the street objects. One class
 * thus serves as entrance and as exit, while a mover tagged as a car switches nothing.
 */
#include "game/world/SubwayTrigger.h"

#include <gtest/gtest.h>

#include "tests/game/world/WorldTest.h"

namespace silkline::testing {
namespace {

class SubwayTriggerTest : public WorldTest {
protected:
    SubwayTriggerTest()
        : platform(runtime().CreateObject("platform")),
          street(runtime().CreateObject("street")),
          entrance(Zone("entrance", {0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f}).Add<SubwayTrigger>()),
          player(Mover("player", "Player", {10.0f, 0.0f, 0.0f})) {
        // Hidden beforehand, so that the entrance has a state to change.
        platform.Hide();
        entrance.subwayObjects = {Ref<SceneObject>(platform)};
        entrance.deactivateObjects = {Ref<SceneObject>(street)};
        entrance.activeState = true;
        Step();
    }

    SceneObject& platform;
    SceneObject& street;
    SubwayTrigger& entrance;
    SceneObject& player;
};

TEST_F(SubwayTriggerTest, GoingDownShowsTheSubwayAndHidesTheStreet) {
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(platform.IsShownSelf());
    EXPECT_FALSE(street.IsShownSelf());
}

TEST_F(SubwayTriggerTest, AnExitZoneSwitchesThemBack) {
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    // The exit lists the same objects with the flag turned round, and stands 20 units off, clear
    // of the entrance.
    SubwayTrigger& exit =
        Zone("exit", {0.0f, 0.0f, 20.0f}, {3.0f, 3.0f, 3.0f}).Add<SubwayTrigger>();
    exit.subwayObjects = {Ref<SceneObject>(platform)};
    exit.deactivateObjects = {Ref<SceneObject>(street)};
    exit.activeState = false;
    MoveTo(player, {0.0f, 0.0f, 20.0f});
    EXPECT_FALSE(platform.IsShownSelf());
    EXPECT_TRUE(street.IsShownSelf());
}

TEST_F(SubwayTriggerTest, OthersDoNotSwitchAndAMissingObjectIsNamed) {
    SceneObject& car = Mover("car", "AICars", {10.0f, 0.0f, 10.0f});
    MoveTo(car, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(platform.IsShownSelf());
    // The empty reference goes in front, so the platform behind it shows that switching carries on
    // after the warning.
    entrance.subwayObjects.insert(entrance.subwayObjects.begin(), Ref<SceneObject>());
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(platform.IsShownSelf());
    EXPECT_TRUE(log.Contains("The subway zone 'entrance' has no object at subwayObjects[0]"));
}

}  // namespace
}  // namespace silkline::testing

/*
 * Checks how the chosen control mode is turned into the walker's controls: whether the look input
 * turns the view, whether movement comes from the axes, and how far to walk forward.
 * WalkerControlsForMode takes no arguments and finds the manager itself at every call, so the
 * tests change or destroy the manager and simply call it again.
 */
#include "game/controls/WalkerControlsForMode.h"

#include <gtest/gtest.h>

#include "game/controls/ManagementControl.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using WalkerControlsForModeTest = PlatformTest;

TEST_F(WalkerControlsForModeTest, EachModeDrivesTheWalkerItsOwnWay) {
    struct Case {
        TypeOfManagementControl mode;
        bool look;
        bool axes;
        float forward;
    };
    const Case cases[] = {
        {TypeOfManagementControl::Touch, true, true, 0.0f},
        {TypeOfManagementControl::Gyroscope, false, true, 0.0f},
        {TypeOfManagementControl::Cardboard, false, false, 1.0f},
        {TypeOfManagementControl::None, false, true, 0.0f},
    };
    auto& manager = runtime().CreateObject("controls").Add<ManagementControl>();
    // The move button is held through all the cases. Forward is 1 in Cardboard mode alone, which
    // shows that the other modes ignore the button.
    manager.CardboardMove();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        manager.typeManagementControl = c.mode;
        WalkerControls controls = WalkerControlsForMode();
        EXPECT_EQ(controls.lookTurnsView, c.look);
        EXPECT_EQ(controls.movementFromAxes, c.axes);
        EXPECT_EQ(controls.sideways, 0.0f);
        EXPECT_EQ(controls.forward, c.forward);
    }
    // The move button let go: the viewer stands.
    manager.typeManagementControl = TypeOfManagementControl::Cardboard;
    manager.CardboardStop();
    EXPECT_EQ(WalkerControlsForMode().forward, 0.0f);
}

TEST_F(WalkerControlsForModeTest, WithoutAManagerItIsTouchMode) {
    // With no manager the result equals the Touch row above: look and axes both on.
    WalkerControls controls = WalkerControlsForMode();
    EXPECT_TRUE(controls.lookTurnsView);
    EXPECT_TRUE(controls.movementFromAxes);
    auto& manager = runtime().CreateObject("controls").Add<ManagementControl>();
    manager.typeManagementControl = TypeOfManagementControl::Gyroscope;
    EXPECT_FALSE(WalkerControlsForMode().lookTurnsView);
    // Once the manager is gone its Gyroscope mode must not linger, and the look input turns the
    // view again.
    runtime().DestroyNow(manager.Object());
    EXPECT_TRUE(WalkerControlsForMode().lookTurnsView);
}

}  // namespace
}  // namespace silkline::testing

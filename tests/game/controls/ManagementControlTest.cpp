/*
 * Checks how the control-mode manager switches the pieces of the touch, gyroscope and cardboard
 * controls. Picking a mode and applying it are separate calls: a Select method stores the mode,
 * and EnableSelectedManagementType or DisableManagementControl then acts on the pieces. The
 * fixture reads twelve on/off states as one string, and runs an operation from two opposite starts
 * to tell a piece that is set from one that is left alone.
 */
#include "game/controls/ManagementControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sensors/AbsentGyroscope.h"
#include "platform/sensors/Gyroscope.h"
#include "tests/game/controls/ControlsTest.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using Mode = TypeOfManagementControl;

class ManagementControlTest : public PlatformTest {
protected:
    ControlPieces pieces{runtime()};
    // Declared after pieces because it refers into it, and members are initialised in that order.
    ManagementControl& manager = pieces.manager;

    // The switchable state, one character per piece in a fixed order ('1' on, '0' off):
    // touch pad, touch canvas, touch events, gaze events, cardboard canvas, move button,
    // gyroscope camera, sensor, gyroscope tracker, cardboard tracker, frame effect, rotator.
    std::string State() const {
        const bool flags[] = {
            pieces.touchScript.IsEnabled(),         pieces.touchCanvas.IsShownSelf(),
            pieces.eventSystemTouch.IsShownSelf(),  pieces.eventSystemCardboard.IsShownSelf(),
            pieces.cardboardCanvas.IsShownSelf(),   pieces.cardboardMoveButton.IsShownSelf(),
            pieces.gyroScript.IsEnabled(),          Gyroscope::Current().IsEnabled(),
            pieces.gyroscopeInputTrackers.isEnable, pieces.cardboardInputTrackers.isEnable,
            pieces.frameEffect.IsEnabled(),         pieces.helpRotator.IsEnabled(),
        };
        std::string state;
        for (bool flag : flags)
            state += flag ? '1' : '0';
        return state;
    }
    // Covers the same twelve pieces as State. A piece added to one has to be added to the other,
    // or Effect would start it from whatever the previous run left.
    void SetAll(bool on) {
        pieces.touchScript.SetEnabled(on);
        pieces.touchCanvas.SetShown(on);
        pieces.eventSystemTouch.SetShown(on);
        pieces.eventSystemCardboard.SetShown(on);
        pieces.cardboardCanvas.SetShown(on);
        pieces.cardboardMoveButton.SetShown(on);
        pieces.gyroScript.SetEnabled(on);
        Gyroscope::Current().SetEnabled(on);
        pieces.gyroscopeInputTrackers.isEnable = on;
        pieces.cardboardInputTrackers.isEnable = on;
        pieces.frameEffect.SetEnabled(on);
        pieces.helpRotator.SetEnabled(on);
    }
    // The state after the operation from everything off and from everything on, merged: a
    // piece that followed its start is '-'.
    template <class Operation>
    std::string Effect(Mode mode, Operation operation) {
        manager.typeManagementControl = mode;
        SetAll(false);
        (manager.*operation)();
        const std::string fromOff = State();
        SetAll(true);
        (manager.*operation)();
        const std::string fromOn = State();
        // Equal results mean the operation forces that value. In Touch mode the touch pad ends at
        // 1 from both starts and gives '1', while the move button ends at 0 and then 1 and gives
        // '-'. A '?' marks a piece that was inverted, which no expected string allows.
        std::string merged;
        for (size_t i = 0; i < fromOff.size(); ++i)
            merged += fromOff[i] == fromOn[i] ? fromOff[i] : (fromOff[i] == '0' ? '-' : '?');
        return merged;
    }
};

// The pieces of each expected string join into twelve characters in State's order. A '-' matters
// as much as a digit: Gyroscope leaves the touch pad as it was, and Cardboard sets just its
// canvas, its tracker, the frame effect and the rotator.
TEST_F(ManagementControlTest, EnablingAppliesTheChosenModesColumn) {
    struct Case {
        Mode mode;
        const char* effect;
    };
    //                   pad canvas tEv gEv cCanvas move gyro sensor gTrk cTrk frame rot
    const Case cases[] = {
        {Mode::Touch,
         "1110"
         "0-"
         "--"
         "-0"
         "-0"},
        {Mode::Gyroscope,
         "-110"
         "0-"
         "11"
         "11"
         "-0"},
        {Mode::Cardboard,
         "----"
         "1-"
         "--"
         "-1"
         "01"},
        {Mode::None,
         "----"
         "--"
         "--"
         "--"
         "--"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Effect(c.mode, &ManagementControl::EnableSelectedManagementType), c.effect)
            << "mode " << static_cast<int>(c.mode);
        EXPECT_EQ(manager.typeManagementControl, c.mode);
    }
}

// Disabling is not the reverse of enabling. Gyroscope mode loses the touch canvas, the gyroscope
// camera and the sensor, but both trackers keep their state; Cardboard loses the move button
// alone, and None changes nothing.
TEST_F(ManagementControlTest, DisablingSwitchesOffOnlyTheModesMovementAndLook) {
    struct Case {
        Mode mode;
        const char* effect;
    };
    const Case cases[] = {
        {Mode::Touch,
         "00--"
         "--"
         "--"
         "--"
         "--"},
        {Mode::Gyroscope,
         "-0--"
         "--"
         "00"
         "--"
         "--"},
        {Mode::Cardboard,
         "----"
         "-0"
         "--"
         "--"
         "--"},
        {Mode::None,
         "----"
         "--"
         "--"
         "--"
         "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Effect(c.mode, &ManagementControl::DisableManagementControl), c.effect)
            << "mode " << static_cast<int>(c.mode);
}

TEST_F(ManagementControlTest, OnlyTheGyroscopeAndCardboardModesStartTheDeviceSwitch) {
    // Lets the pieces start first, so that the count taken next is the one at rest.
    Step();
    const size_t idle = runtime().Routines().Count();
    struct Case {
        Mode mode;
        size_t routines;
    };
    for (const Case& c : {Case{Mode::None, 0}, Case{Mode::Touch, 0}, Case{Mode::Gyroscope, 1},
                          Case{Mode::Cardboard, 1}}) {
        manager.typeManagementControl = c.mode;
        manager.EnableSelectedManagementType();
        // Counted before the step, while the routine is still pending; after one frame it has
        // ended and the count is back at rest.
        EXPECT_EQ(runtime().Routines().Count(), idle + c.routines) << static_cast<int>(c.mode);
        Step();
        EXPECT_EQ(runtime().Routines().Count(), idle) << "the switch is over after one frame";
    }
    // Every call starts one of its own; none stops another.
    manager.LoadCardboard();
    manager.LoadNone();
    manager.LoadNone();
    EXPECT_EQ(runtime().Routines().Count(), idle + 3);
    Step();
    EXPECT_EQ(runtime().Routines().Count(), idle);
    // Still the mode of the last case: the load calls leave the chosen mode alone, LoadNone
    // included.
    EXPECT_EQ(manager.typeManagementControl, Mode::Cardboard);
}

TEST_F(ManagementControlTest, StartHidesTheTouchCanvasAndTellsWhetherThereIsAGyroscope) {
    Step();
    EXPECT_FALSE(pieces.touchCanvas.IsShownSelf());
    EXPECT_FALSE(pieces.notSupported.IsShownSelf());

    Restart();
    // Has to be in place before the new pieces take their first step, because the manager looks
    // for a gyroscope when it starts.
    Gyroscope::Install(runtime(), std::make_unique<AbsentGyroscope>());
    ControlPieces without(runtime());
    // Hidden beforehand, so that the notice can be visible only because the start showed it.
    without.notSupported.Hide();
    Step();
    EXPECT_TRUE(without.notSupported.IsShownSelf());
    // The player may still pick the gyroscope; its column applies all the same.
    without.manager.SelectGyroscope();
    without.manager.EnableSelectedManagementType();
    EXPECT_TRUE(without.gyroScript.IsEnabled());
    EXPECT_TRUE(without.touchCanvas.IsShownSelf());
}

TEST_F(ManagementControlTest, SelectingOnlyPicksTheMode) {
    SetAll(false);
    const std::string before = State();
    manager.SelectTouchType();
    EXPECT_EQ(manager.typeManagementControl, Mode::Touch);
    manager.SelectGyroscope();
    EXPECT_EQ(manager.typeManagementControl, Mode::Gyroscope);
    manager.SelectCardboardType();
    EXPECT_EQ(manager.typeManagementControl, Mode::Cardboard);
    EXPECT_EQ(State(), before);
}

// Touch's column has '-' for the gyroscope camera and its tracker, so both stay on from the mode
// before. The cardboard tracker, which Gyroscope also switched on, is a '0' there and goes off.
TEST_F(ManagementControlTest, GoingFromGyroscopeToTouchLeavesTheGyroscopeCameraRunning) {
    manager.SelectGyroscope();
    manager.EnableSelectedManagementType();
    manager.SelectTouchType();
    manager.EnableSelectedManagementType();
    EXPECT_TRUE(pieces.gyroScript.IsEnabled());
    EXPECT_TRUE(pieces.gyroscopeInputTrackers.isEnable);
    EXPECT_FALSE(pieces.cardboardInputTrackers.isEnable);
}

// The input is stored without regard to the mode. WalkerControlsForMode is where it is left out of
// account outside Cardboard mode.
TEST_F(ManagementControlTest, TheMoveInputIsSetInAnyMode) {
    for (Mode mode : {Mode::None, Mode::Touch, Mode::Cardboard}) {
        manager.typeManagementControl = mode;
        manager.CardboardMove();
        EXPECT_EQ(manager.cardboardVerticalInput, 1.0f);
        manager.CardboardStop();
        EXPECT_EQ(manager.cardboardVerticalInput, 0.0f);
    }
}

TEST_F(ManagementControlTest, QuittingInGyroscopeModeSwitchesTheSensorOff) {
    for (Mode mode : {Mode::Touch, Mode::Cardboard, Mode::Gyroscope}) {
        // Switched on anew for every case, so that an off sensor can only come from the quit just
        // made.
        Gyroscope::Current().SetEnabled(true);
        manager.typeManagementControl = mode;
        runtime().Quit();
        EXPECT_EQ(Gyroscope::Current().IsEnabled(), mode != Mode::Gyroscope)
            << static_cast<int>(mode);
    }
}

TEST_F(ManagementControlTest, AMissingPieceIsSkippedAndTheRestIsSwitched) {
    manager.touchCanvas = nullptr;
    // Hidden first, so that seeing it shown proves the switch went on despite the missing canvas.
    pieces.eventSystemTouch.Hide();
    manager.SelectTouchType();
    manager.EnableSelectedManagementType();
    EXPECT_TRUE(pieces.eventSystemTouch.IsShownSelf());
    EXPECT_TRUE(log.Contains(
        "The control-mode manager has no touchCanvas: that step of the switch is skipped"));
}

TEST_F(ManagementControlTest, TheManagerIsTheInstance) {
    // Holds without a step in this test, so callers need not wait for a frame to reach the
    // manager.
    EXPECT_EQ(ManagementControl::Instance.Get(), &manager);
}

}  // namespace
}  // namespace silkline::testing

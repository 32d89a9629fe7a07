/*
 * Drives a GyroController with a scripted gyroscope and judges it by the camera's rotation and by
 * what the controller draws on a recording debug panel. A test sets the phone's attitude, steps
 * frames and compares. Within a frame the controller's step turns the camera first and the panel
 * is drawn afterwards. Since a pressed button acts during that drawing, its effect on the camera
 * or the labels is seen one frame later.
 */
#include "game/controls/GyroController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/debugui/DebugPanel.h"
#include "platform/debugui/DebugText.h"
#include "platform/debugui/RecordingDebugPanel.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

// As a quaternion this is (0.70711, 0, 0, 0.70711), the attitude the panel test expects to read
// back.
const Quaternion kUpright = Quaternion::AngleAxis(90.0f, Vector3::Right());
// The phone held upright and turned about the vertical by `degrees` (to the left when positive).
Quaternion Turned(float degrees) {
    // The right factor applies first: the phone is stood up, then turned about the vertical, which
    // is the forward axis in the sensor's frame. Swapping the factors would tilt the phone instead
    // of turning it.
    return Quaternion::AngleAxis(degrees, Vector3::Forward()) * kUpright;
}

// Rig, camera, phone and panel for one controller. The references are bound once, so a test that
// calls Restart fetches the gyroscope and the panel again through Current().
class GyroControllerTest : public PlatformTest {
protected:
    GyroControllerTest() {
        // Without this no labels would be recorded, and the tests read most of the controller's
        // inner state from them.
        DebugPanel::DrawEveryFrame(runtime());
        // Has to come before the controller attaches, because attaching calibrates on the heading
        // the phone has at that moment. Upright and unturned gives the identity.
        phone.SetAttitude(kUpright);
    }

    // A camera under a rig; the controller attaches when the first frame starts it.
    GyroController& Attach(const Quaternion& cameraRotation = Quaternion::Identity()) {
        camera.SetParent(&rig, false);
        // Set before the controller is added, since the heading found at attach becomes the camera
        // base.
        camera.SetRotation(cameraRotation);
        GyroController& gyro = camera.Add<GyroController>();
        Step();
        return gyro;
    }
    // Reads the panel as last drawn. A press is taken in the next frame, after the labels have
    // been drawn, so a changed label needs two steps.
    std::string Label(const char* prefix) const { return panel.LabelStartingWith(prefix); }

    // Member initialisers run before the constructor's body, which already uses phone, and after
    // the base class has been constructed.
    ScriptedGyroscope& phone = *Gyroscope::Current().Scripted();
    RecordingDebugPanel& panel = *DebugPanel::Current().Recording();
    SceneObject& rig = runtime().CreateObject("rig");
    SceneObject& camera = runtime().CreateObject("camera");
};

// The turn is proportional, so the view approaches its target without landing on it in a fixed
// number of frames.
TEST_F(GyroControllerTest, EachFrameTakesATenthOfTheRemainingTurn) {
    Attach();
    EXPECT_TRUE(Gyroscope::Current().IsEnabled()) << "attaching switches the sensor on";
    EXPECT_EQ(camera.Rotation(), Quaternion::Identity()) << "upright phone, level camera";

    phone.SetAttitude(Turned(30.0f));
    // Turning the phone to the left turns the view to the left.
    const Quaternion target = Quaternion::Euler(0.0f, -30.0f, 0.0f);
    for (int frame = 1; frame <= 3; ++frame) {
        Step();
        // The angle left shrinks by a factor of 0.9 a frame: 30 degrees become 27, then 24.3, then
        // 21.87.
        EXPECT_NEAR(Quaternion::Angle(camera.Rotation(), target), 30.0f * std::pow(0.9f, frame),
                    1e-2f)
            << "frame " << frame;
    }
}

// The base is the horizontal part of the view direction. At a pitch of 90 degrees either way that
// part vanishes, so the yaw of 40 or -70 can't be recovered and the base falls back to the
// identity.
TEST_F(GyroControllerTest, ACameraLookingStraightUpOrDownAttachesWithoutABaseHeading) {
    struct Case {
        float pitch, yaw;
        Quaternion base;
    };
    const Case cases[] = {
        {-90.0f, 40.0f, Quaternion::Identity()},
        {90.0f, -70.0f, Quaternion::Identity()},
        {30.0f, 40.0f, Quaternion::Euler(0.0f, 40.0f, 0.0f)},  // only the heading is kept
    };
    for (const Case& c : cases) {
        // The base is taken at attach, so every case gets a new start with its own camera. Drawing
        // has to be switched on again after it.
        Restart();
        DebugPanel::DrawEveryFrame(runtime());
        Gyroscope::Current().Scripted()->SetAttitude(kUpright);
        SceneObject& object = runtime().CreateObject("camera");
        object.SetRotation(Quaternion::Euler(c.pitch, c.yaw, 0.0f));
        object.Add<GyroController>();
        Step();
        const std::string label =
            DebugPanel::Current().Recording()->LabelStartingWith("Camera base: ");
        EXPECT_EQ(label, "Camera base: " + DebugText::Of(c.base)) << c.pitch << ", " << c.yaw;
    }
}

// Calibration keeps the horizontal heading of the phone's back. A flat phone has none, even when
// spun by 50 degrees on the table, so it yields the identity; the upright phone turned by 30
// degrees yields those 30 degrees.
TEST_F(GyroControllerTest, APhoneWhoseBackFacesStraightUpOrDownCalibratesToTheIdentity) {
    struct Case {
        Quaternion attitude;
        Quaternion calibration;
    };
    const Case cases[] = {
        {Quaternion::Identity(), Quaternion::Identity()},  // flat, screen up
        {Quaternion::AngleAxis(50.0f, Vector3::Forward()), Quaternion::Identity()},
        {Quaternion::AngleAxis(180.0f, Vector3::Right()), Quaternion::Identity()},  // face down
        {Turned(30.0f), Quaternion::AngleAxis(30.0f, Vector3::Forward())},
    };
    Attach();
    for (const Case& c : cases) {
        phone.SetAttitude(c.attitude);
        Step();
        ASSERT_TRUE(panel.Press("Update gyro calibration (Horizontal only)"));
        // The first step takes the press, the second draws the label with the new calibration.
        Step();
        Step();
        EXPECT_EQ(Label("Calibration: "), "Calibration: " + DebugText::Of(c.calibration));
    }
}

TEST_F(GyroControllerTest, TakingTheParentsRotationFollowsTheParentInTheSameFrame) {
    GyroController& gyro = Attach(Quaternion::Euler(0.0f, 25.0f, 0.0f));
    gyro.takeParentRotation = true;
    rig.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Read after the rig has turned, because the rig carries its child along: the camera goes from
    // 25 to 115 degrees. A tenth of the way back to the rig's 90 is then 112.5.
    const Quaternion before = camera.Rotation();
    Step();
    // The camera base (25 degrees) plays no part: the target is the parent's 90.
    EXPECT_EQ(camera.Rotation(), Quaternion::Slerp(before, rig.Rotation(), 0.1f));
}

TEST_F(GyroControllerTest, ResettingTheCameraRotationLetsItTurnBackATenthPerFrame) {
    Attach();
    phone.SetAttitude(Turned(-40.0f));
    // Long enough for the view to settle, so the rotation read next can serve as the target.
    RunFor(2.0);
    const Quaternion target = camera.Rotation();
    ASSERT_TRUE(panel.Press("Reset camera rotation"));
    Step();
    // The reset happened while the frame was drawn, after this frame's step.
    EXPECT_EQ(camera.Rotation(), Quaternion::Identity());
    Step();
    // The reset leaves the full 40 degrees to go, and one step takes a tenth of them: 40 - 4 = 36.
    EXPECT_NEAR(Quaternion::Angle(camera.Rotation(), target), 36.0f, 1e-2f);
}

TEST_F(GyroControllerTest, ThePanelShowsTheRotationsAndEveryButton) {
    Attach();
    DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
    // The orientation label is made while drawing, so a frame has to pass after the change.
    Step();
    EXPECT_THAT(panel.Labels(),
                ElementsAre("Orientation: LandscapeLeft",
                            "Calibration: (0.00000, 0.00000, 0.00000, 1.00000)",
                            "Camera base: (0.00000, 0.00000, 0.00000, 1.00000)",
                            "input.gyro.attitude: (0.70711, 0.00000, 0.00000, 0.70711)",
                            "transform.rotation: (0.00000, 0.00000, 0.00000, 1.00000)"));
    EXPECT_THAT(panel.Buttons(), ElementsAre("On/off gyro: True", "On/off gyro controller: True",
                                             "Update gyro calibration (Horizontal only)",
                                             "Update camera base rotation (Horizontal only)",
                                             "Reset base orientation", "Reset camera rotation"));
    using Item = RecordingDebugPanel::Item;
    // The five labels take indices 0 to 4. Item 5 is therefore the first button and item 7 the
    // third, the calibration button, which is lower than the on/off button.
    EXPECT_EQ(panel.Items()[5], (Item{Item::Kind::Button, "On/off gyro: True", 100.0f}));
    EXPECT_EQ(panel.Items()[7].height, 80.0f);

    ASSERT_TRUE(panel.Press("On/off gyro: True"));
    // One step switches the sensor off, the next redraws the button. Its caption carries the
    // state, so the press below finds "False" only after that redraw.
    Step();
    Step();
    EXPECT_FALSE(Gyroscope::Current().IsEnabled());
    ASSERT_TRUE(panel.Press("On/off gyro: False"));
    Step();
    EXPECT_TRUE(Gyroscope::Current().IsEnabled());
}

TEST_F(GyroControllerTest, DetachingStopsTheStepAndAttachingRecalibrates) {
    GyroController& gyro = Attach();
    (void)gyro;
    ASSERT_TRUE(panel.Press("On/off gyro controller: True"));
    Step();
    // The phone may turn only after the frame that took the press. Turned earlier, the controller
    // would still be attached for that frame's step and move the camera by a tenth of 60 degrees,
    // that is 6.
    phone.SetAttitude(Turned(60.0f));
    RunFor(1.0);
    EXPECT_EQ(camera.Rotation(), Quaternion::Identity()) << "detached: never touched";
    EXPECT_TRUE(Gyroscope::Current().IsEnabled()) << "the sensor stays on";

    // Attaching now takes the turned phone as straight ahead.
    ASSERT_TRUE(panel.Press("On/off gyro controller: False"));
    // The phone still stands at 60 degrees. The new calibration cancels them, so the camera has
    // nothing to turn towards and stays where it is.
    RunFor(1.0);
    EXPECT_EQ(camera.Rotation(), Quaternion::Identity());
    EXPECT_EQ(Label("Calibration: "),
              "Calibration: " + DebugText::Of(Quaternion::AngleAxis(60.0f, Vector3::Forward())));
}

TEST_F(GyroControllerTest, ANewCameraBaseTurnsTheViewFromTheNextFrameAndACalibrationDoesNot) {
    Attach();
    camera.SetRotation(Quaternion::Euler(0.0f, 50.0f, 0.0f));
    ASSERT_TRUE(panel.Press("Update camera base rotation (Horizontal only)"));
    // The frame's step turns the camera a tenth back first; the base is taken when it is drawn.
    Step();
    EXPECT_EQ(Label("Camera base: "), "Camera base: " + DebugText::Of(Quaternion()))
        << "drawn before the press";
    // The base comes out as 45 and not 50 because the step before the drawing had already taken a
    // tenth of 50 degrees off.
    Step();
    EXPECT_EQ(Label("Camera base: "),
              "Camera base: " + DebugText::Of(Quaternion::Euler(0.0f, 45.0f, 0.0f)));
    // Without the new base the view would settle back at the identity.
    RunFor(2.0);
    EXPECT_NEAR(Quaternion::Angle(camera.Rotation(), Quaternion::Identity()), 45.0f, 1e-2f);

    // Recalibrating and resetting the base orientation wait for the next attach.
    phone.SetAttitude(Turned(20.0f));
    // The view has to settle first: the comparison at the end is with this exact rotation, and a
    // turn still under way would look like an effect of the buttons.
    RunFor(2.0);
    const Quaternion settled = camera.Rotation();
    ASSERT_TRUE(panel.Press("Update gyro calibration (Horizontal only)"));
    Step();
    ASSERT_TRUE(panel.Press("Reset base orientation"));
    Step();
    // The step before this one took the second press; this one would turn the camera if either
    // button had changed the target.
    Step();
    EXPECT_EQ(camera.Rotation(), settled);
}

TEST_F(GyroControllerTest, WithTheStepSwitchedOffTheRotationIsNeverTouched) {
    GyroController& gyro = Attach();
    gyro.SetEnabled(false);
    phone.SetAttitude(Turned(45.0f));
    camera.SetRotation(Quaternion::Euler(3.0f, 4.0f, 5.0f));
    RunFor(1.0);
    EXPECT_EQ(camera.Rotation(), Quaternion::Euler(3.0f, 4.0f, 5.0f));
    // The one frame is the step inside Attach, drawn before the controller was disabled.
    EXPECT_EQ(panel.FramesDrawn(), 1) << "a disabled controller draws no panel";
}

TEST_F(GyroControllerTest, WithoutDebugThereIsNoPanel) {
    // Cleared before the first step, so not even the frame that starts the controller draws
    // anything.
    camera.Add<GyroController>().debug = false;
    Step();
    EXPECT_TRUE(panel.Items().empty());
}

}  // namespace
}  // namespace silkline::testing

/*
 * Checks the frame's coverage as plain arithmetic, then how a head object follows the phone's
 * attitude and where its two eyes sit. The tests of turning set an attitude or drag the simulated
 * phone, run a Step, and only then read the head's local rotation, since the turn arrives with the
 * frame. The head hangs under a rig turned a quarter to the side, which keeps local and world
 * directions apart in the checks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Quaternion.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "platform/sensors/SimulatedPhone.h"
#include "platform/viewer/StereoViewer.h"
#include "platform/viewer/ViewFrameEffect.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

TEST(ViewFrameEffectTest, SolidAtTheEdgesAndOpenInTheMiddle) {
    ViewFrameEffect frame;
    frame.colour.a = 0.8f;
    frame.border = 0.05f;
    frame.fade = 0.1f;
    struct Case {
        float x, y, aspect, coverage;
    };
    // Border and fade are measured in units of the view's shorter side. At x 0.05 with aspect 2
    // the edge is 0.05 x 2 = 0.1 away: 0.05 past the border, half of the 0.1 fade, so half of the
    // 0.8 alpha is left, 0.4.
    const Case cases[] = {
        {0.5f, 0.5f, 16.0f / 9.0f, 0.0f},  {0.0f, 0.5f, 16.0f / 9.0f, 0.8f},
        {0.5f, 0.02f, 16.0f / 9.0f, 0.8f},  // within the border from the bottom
        {0.5f, 0.10f, 16.0f / 9.0f, 0.4f},  // half-way through the fade
        {0.5f, 0.20f, 16.0f / 9.0f, 0.0f},  // past it
        {0.05f, 0.5f, 2.0f, 0.4f},          // the same width at the sides of a wide view
        {0.5f, 0.05f, 0.5f, 0.4f},          // and at the ends of a tall one
    };
    for (const Case& c : cases)
        EXPECT_NEAR(frame.CoverageAt(c.x, c.y, c.aspect), c.coverage, 1e-4f)
            << c.x << ", " << c.y << " at " << c.aspect;
}

class StereoViewerTest : public PlatformTest {
protected:
    StereoViewerTest() {
        rig.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        head.SetParent(&rig, false);
    }

    SceneObject& rig = runtime().CreateObject("rig");
    SceneObject& head = runtime().CreateObject("head");
    ScriptedGyroscope& phone = *Gyroscope::Current().Scripted();
};

// The attitude that leaves the head looking straight ahead. A turn multiplied on its left is about
// the fixed axes, one on its right about the phone's own.
const Quaternion kUpright = Quaternion::AngleAxis(90.0f, Vector3::Right());

TEST_F(StereoViewerTest, TheHeadTurnsWithThePhoneRelativeToItsParent) {
    phone.SetAttitude(kUpright);
    head.Add<StereoViewer>();
    EXPECT_TRUE(Gyroscope::Current().IsEnabled());
    Step();
    EXPECT_EQ(head.LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(head.Forward(), rig.Forward());

    // The phone turned a quarter to the left about the vertical.
    phone.SetAttitude(Quaternion::AngleAxis(90.0f, Vector3::Forward()) * kUpright);
    Step();
    EXPECT_EQ(head.LocalRotation() * Vector3::Forward(), -Vector3::Right());
    // Tilted up: the head looks up.
    phone.SetAttitude(kUpright * Quaternion::AngleAxis(30.0f, Vector3::Right()));
    Step();
    // The sine of 30 degrees is 0.5; the bound leaves a little room for rounding.
    EXPECT_GT((head.LocalRotation() * Vector3::Forward()).y, 0.49f);
}

TEST_F(StereoViewerTest, EachEyeSitsToItsSideAndDrawsIntoItsHalf) {
    auto& viewer = head.Add<StereoViewer>();
    viewer.eyeSeparation = 0.1f;
    head.SetPosition({1.0f, 2.0f, 3.0f});
    // The rig faces +x, so the head's right is -z.
    EXPECT_EQ(viewer.EyePosition(StereoViewer::Eye::Left), Vector3(1.0f, 2.0f, 3.05f));
    EXPECT_EQ(viewer.EyePosition(StereoViewer::Eye::Right), Vector3(1.0f, 2.0f, 2.95f));
    EXPECT_EQ(StereoViewer::EyeViewport(StereoViewer::Eye::Right).x, 0.5f);
    EXPECT_EQ(StereoViewer::EyeViewport(StereoViewer::Eye::Left).width, 0.5f);
}

TEST_F(StereoViewerTest, TheSimulatedPhoneTurnsTheHeadTheWayTheMouseDrags) {
    auto owned = std::make_unique<SimulatedPhone>();
    // Taken before the move, since the pointer is empty once Install has the phone.
    SimulatedPhone& simulated = *owned;
    Gyroscope::Install(runtime(), std::move(owned));
    EXPECT_TRUE(Gyroscope::Current().IsSupported());
    head.Add<StereoViewer>();
    Step();
    EXPECT_EQ(head.LocalRotation(), Quaternion::Identity()) << "held upright: straight ahead";

    simulated.Drag(360.0f, 0.0f);  // 90 degrees to the right
    Step();
    EXPECT_EQ(head.LocalRotation() * Vector3::Forward(), Vector3::Right());
    simulated.Drag(-360.0f, -120.0f);  // back, and 30 degrees up
    Step();
    EXPECT_NEAR((head.LocalRotation() * Vector3::Forward()).y, 0.5f, 1e-4f);
    // The pitch stands at 30 degrees here, and a quarter of a degree per unit would add 2500 more.
    simulated.Drag(0.0f, -10000.0f);
    EXPECT_EQ(simulated.Pitch(), 80.0f) << "never over the top";
    simulated.Reset();
    Step();
    EXPECT_EQ(head.LocalRotation(), Quaternion::Identity());
}

}  // namespace
}  // namespace silkline::testing

/*
 * Checks that the gyroscope object reports what its backend reads, using a scripted backend driven
 * by hand, and checks the SDL backend's rate integration as a static function. A test sets an
 * attitude on the script; the gyroscope takes it up when it is switched on, or at the next Step
 * while it is on. Replacing the backend leaves the gyroscope object in place, so gyro stays usable
 * afterwards, while script still refers to the backend that was replaced.
 */
#include "platform/sensors/Gyroscope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/MathUtil.h"
#include "platform/sensors/AbsentGyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "platform/sensors/SdlGyroscope.h"
#include "tests/support/PlatformTest.h"

namespace silkline::testing {
namespace {

class GyroscopeTest : public PlatformTest {
protected:
    Gyroscope& gyro = Gyroscope::Of(runtime());
    // Must stay below gyro, which its initialiser uses. The pointer is not checked, so every test
    // here relies on a new runtime starting with a scripted backend; Scripted() is null once
    // another kind is installed.
    ScriptedGyroscope& script = *gyro.Scripted();
};

const Quaternion kTurned = Quaternion::Euler(20.0f, 30.0f, 0.0f);

TEST_F(GyroscopeTest, ANewRuntimeHasAScriptedSensorThatIsOff) {
    EXPECT_TRUE(gyro.IsSupported());
    EXPECT_FALSE(gyro.IsEnabled());
    EXPECT_FALSE(script.IsActive());
    EXPECT_EQ(gyro.Attitude(), Quaternion::Identity());
}

TEST_F(GyroscopeTest, TheAttitudeFollowsTheSensorOnlyWhileItIsOn) {
    script.SetAttitude(kTurned);
    Step();
    EXPECT_EQ(gyro.Attitude(), Quaternion::Identity()) << "read while off";

    gyro.SetEnabled(true);
    EXPECT_TRUE(script.IsActive());
    EXPECT_EQ(gyro.Attitude(), kTurned) << "a sensor switched on reads at once";

    script.SetAttitude(Quaternion::Identity());
    EXPECT_EQ(gyro.Attitude(), kTurned) << "the next reading comes with the frame";
    Step();
    EXPECT_EQ(gyro.Attitude(), Quaternion::Identity());

    gyro.SetEnabled(false);
    script.SetAttitude(kTurned);
    Step();
    EXPECT_EQ(gyro.Attitude(), Quaternion::Identity()) << "switched off, it holds the last";
}

TEST_F(GyroscopeTest, ADeviceWithoutAGyroscopeIsNotSupported) {
    Gyroscope::Install(runtime(), std::make_unique<AbsentGyroscope>());
    EXPECT_FALSE(Gyroscope::Current().IsSupported());
    // Installing swaps what is behind the object and keeps its address, so references taken
    // earlier stay good.
    EXPECT_EQ(&Gyroscope::Current(), &gyro);
    EXPECT_EQ(gyro.Scripted(), nullptr);
}

TEST_F(GyroscopeTest, ANewBackendInheritsTheSwitch) {
    gyro.SetEnabled(true);
    auto next = std::make_unique<ScriptedGyroscope>();
    // Taken before the move, because next gives up its pointer below.
    ScriptedGyroscope& replacement = *next;
    replacement.SetAttitude(kTurned);
    gyro.SetBackend(std::move(next));
    EXPECT_TRUE(replacement.IsActive());
    Step();
    EXPECT_EQ(gyro.Attitude(), kTurned);
}

TEST(SdlGyroscopeTest, RatesIntegrateInTheDevicesOwnFrame) {
    const Vector3 aboutZ(0.0f, 0.0f, kPi / 2.0f);  // a quarter turn per second
    Quaternion once = SdlGyroscope::Integrate(Quaternion::Identity(), aboutZ, 1.0);
    EXPECT_EQ(once, Quaternion::AngleAxis(90.0f, Vector3::Forward()));

    // A hundred steps of 0.01 s at 90 degrees per second turn 0.9 degrees each, 90 in total, as
    // the single step did.
    Quaternion stepped = Quaternion::Identity();
    for (int i = 0; i < 100; ++i)
        stepped = SdlGyroscope::Integrate(stepped, aboutZ, 0.01);
    EXPECT_EQ(stepped, once);

    // A phone held upright turns about its own screen normal, not the world's z.
    const Quaternion upright = Quaternion::AngleAxis(90.0f, Vector3::Right());
    // The new turn is multiplied on the right, which applies it in the device's own axes; on the
    // left it would turn about the world's.
    EXPECT_EQ(SdlGyroscope::Integrate(upright, aboutZ, 1.0),
              upright * Quaternion::AngleAxis(90.0f, Vector3::Forward()));
    EXPECT_EQ(SdlGyroscope::Integrate(upright, Vector3::Zero(), 1.0), upright);
}

}  // namespace
}  // namespace silkline::testing

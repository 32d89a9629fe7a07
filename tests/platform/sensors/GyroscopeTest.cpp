#include "platform/sensors/Gyroscope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/core/MathUtil.h"
#include "platform/sensors/AbsentGyroscope.h"
#include "platform/sensors/DeviceGyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "platform/sensors/SimulatedPhone.h"
#include "tests/support/platform/PlatformTest.h"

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

TEST(DeviceGyroscopeTest, RatesIntegrateInTheDevicesOwnFrame) {
    const Vector3 aboutZ(0.0f, 0.0f, kPi / 2.0f);  // a quarter turn per second
    Quaternion once = DeviceGyroscope::Integrate(Quaternion::Identity(), aboutZ, 1.0);
    EXPECT_EQ(once, Quaternion::AngleAxis(90.0f, Vector3::Forward()));

    Quaternion stepped = Quaternion::Identity();
    for (int i = 0; i < 100; ++i)
        stepped = DeviceGyroscope::Integrate(stepped, aboutZ, 0.01);
    EXPECT_EQ(stepped, once);

    // A phone held upright turns about its own screen normal, not the world's z.
    const Quaternion upright = Quaternion::AngleAxis(90.0f, Vector3::Right());
    EXPECT_EQ(DeviceGyroscope::Integrate(upright, aboutZ, 1.0),
              upright * Quaternion::AngleAxis(90.0f, Vector3::Forward()));
    EXPECT_EQ(DeviceGyroscope::Integrate(upright, Vector3::Zero(), 1.0), upright);
}

// A motion sensor that reports what the test says, stamped as the test says.
class ScriptedSensor : public MotionSensor {
public:
    std::optional<Reading> reading;
    std::optional<Reading> Latest() override { return reading; }
};

class DeviceGyroscopeStartTest : public PlatformTest {
protected:
    // The device's gyroscope in the runtime, with an accelerometer unless told otherwise.
    void Install(bool withAccelerometer = true) {
        auto rates = std::make_unique<ScriptedSensor>();
        this->rates = rates.get();
        std::unique_ptr<ScriptedSensor> pull;
        if (withAccelerometer) {
            pull = std::make_unique<ScriptedSensor>();
            gravity = pull.get();
        }
        Gyroscope::Install(runtime(), std::make_unique<DeviceGyroscope>("phone", std::move(rates),
                                                                        std::move(pull)));
    }
    Quaternion Attitude() const { return Gyroscope::Current().Attitude(); }

    ScriptedSensor* rates = nullptr;
    ScriptedSensor* gravity = nullptr;
};

struct HeldPhone {
    const char* name;
    Vector3 gravity;
    // Where the device's own axes point in the world (z up), as the attitude must say.
    Vector3 top;
    Vector3 screen;
};

// The attitude the stream starts from is the one the accelerometer gives: a phone held upright
// reads as the simulated phone held upright does, not as one lying flat.
TEST_F(DeviceGyroscopeStartTest, AStreamStartsFromTheTiltTheAccelerometerGives) {
    const Vector3 up(0, 0, 1);
    const HeldPhone phones[] = {
        {"upright", {0.0f, 9.81f, 0.0f}, up, {0, -1, 0}},
        {"flat, screen up", {0.0f, 0.0f, 9.81f}, {0, 1, 0}, up},
        {"tipped back 30 degrees", {0.0f, 8.5f, 4.9f}, {0, 0.5f, 0.866f}, {0, -0.866f, 0.5f}},
        {"on its side, top to the left", {9.81f, 0.0f, 0.0f}, {-1, 0, 0}, {0, -1, 0}},
    };
    for (const HeldPhone& phone : phones) {
        SCOPED_TRACE(phone.name);
        Restart();
        Install();
        gravity->reading = MotionSensor::Reading{1000, phone.gravity};
        Gyroscope::Current().SetEnabled(true);
        const Quaternion a = Attitude();
        EXPECT_LT(Vector3::Distance(a * Vector3(0, 1, 0), phone.top), 1e-3f);
        EXPECT_LT(Vector3::Distance(a * Vector3(0, 0, 1), phone.screen), 1e-3f);
    }
    Restart();
    Install();
    gravity->reading = MotionSensor::Reading{1000, {0.0f, 9.81f, 0.0f}};
    Gyroscope::Current().SetEnabled(true);
    EXPECT_EQ(Attitude(), SimulatedPhone().Attitude());
}

TEST_F(DeviceGyroscopeStartTest, WithoutAnAccelerometerItStartsUpright) {
    Install(false);
    Gyroscope::Current().SetEnabled(true);
    EXPECT_EQ(Attitude(), DeviceGyroscope::Upright());
    Step();
    EXPECT_EQ(Attitude(), SimulatedPhone().Attitude());
}

// The accelerometer's first reading may come a few frames after the stream starts; rates turn
// the phone from there. Switched off and on, it takes its tilt again and keeps its heading.
TEST_F(DeviceGyroscopeStartTest, TheTiltComesWithTheFirstPullAndAgainAtEachStart) {
    Install();
    Gyroscope& gyro = Gyroscope::Current();
    gyro.SetEnabled(true);
    Step();
    EXPECT_EQ(Attitude(), DeviceGyroscope::Upright()) << "nothing to go by yet";
    gravity->reading = MotionSensor::Reading{1000, {0.0f, 0.0f, 9.81f}};
    Step();
    EXPECT_EQ(Attitude(), Quaternion::Identity()) << "lying flat after all";

    // A quarter turn to the left about the screen's normal, over a second of readings.
    const Vector3 aboutZ(0.0f, 0.0f, kPi / 2.0f);
    for (uint64_t t = 0; t <= 100; ++t) {
        rates->reading = MotionSensor::Reading{2000000 + t * 10000, aboutZ};
        Step();
    }
    const Quaternion turned = Quaternion::AngleAxis(90.0f, Vector3::Forward());
    EXPECT_EQ(Attitude(), turned);
    gravity->reading = MotionSensor::Reading{5000000, {0.0f, 0.0f, 9.81f}};
    Step();
    EXPECT_EQ(Attitude(), turned) << "the tilt is taken at a start only";

    // Off, and stood on its edge about its top while off: its right edge is up now.
    gyro.SetEnabled(false);
    gravity->reading = MotionSensor::Reading{6000000, {9.81f, 0.0f, 0.0f}};
    gyro.SetEnabled(true);
    EXPECT_LT(Vector3::Distance(Attitude() * Vector3(1, 0, 0), Vector3(0, 0, 1)), 1e-3f);
    EXPECT_LT(Vector3::Distance(Attitude() * Vector3(0, 1, 0), turned * Vector3(0, 1, 0)), 1e-3f)
        << "its top points where it pointed: the heading is kept";
}

}  // namespace
}  // namespace silkline::testing

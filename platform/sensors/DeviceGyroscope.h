#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/sensors/GyroscopeBackend.h"
#include "platform/sensors/MotionSensor.h"

namespace silkline {

// The device's own gyroscope. The sensor reports turn rates only; the attitude is their integral
// over the sensor's own timestamps. Where it starts matters: a phone is held upright far more
// often than it lies flat, so before anything is known the attitude is upright (a quarter turn
// about x from the identity), and each time the stream starts it takes its tilt from the
// accelerometer's pull, keeping its heading, which nothing on the device can tell.
class DeviceGyroscope : public GyroscopeBackend {
public:
    // The first gyroscope SDL finds, with the first accelerometer when there is one; nullptr
    // when there is no gyroscope.
    static std::unique_ptr<DeviceGyroscope> Open();
    // Over sensors of any kind (tests script them); `gravity` may be empty.
    DeviceGyroscope(std::string name, std::unique_ptr<MotionSensor> rates,
                    std::unique_ptr<MotionSensor> gravity);
    ~DeviceGyroscope() override;
    DeviceGyroscope(const DeviceGyroscope&) = delete;
    DeviceGyroscope& operator=(const DeviceGyroscope&) = delete;

    bool IsSupported() const override { return true; }
    void Poll() override;
    Quaternion Attitude() const override { return attitude_; }
    void SetActive(bool active) override;

    const std::string& Name() const { return name_; }

    // A phone held upright in front of the eyes, screen towards them.
    static Quaternion Upright();
    // The attitude after turning at `radiansPerSecond` (about the sensor's x, y and z axes) for
    // `seconds`, starting from `attitude`.
    static Quaternion Integrate(const Quaternion& attitude, const Vector3& radiansPerSecond,
                                double seconds);
    // `attitude` turned the least way that makes `gravity` (an accelerometer's reading in the
    // device's frame, pointing away from the ground) point up; `attitude` itself when the
    // reading is no pull at all.
    static Quaternion Level(const Quaternion& attitude, const Vector3& gravity);

private:
    std::string name_;
    std::unique_ptr<MotionSensor> rates_;
    std::unique_ptr<MotionSensor> gravity_;
    Quaternion attitude_ = Upright();
    uint64_t lastTimestamp_ = 0;
    // Polls left in which a started stream waits for the accelerometer's first reading.
    int levelPolls_ = 0;
};

}  // namespace silkline

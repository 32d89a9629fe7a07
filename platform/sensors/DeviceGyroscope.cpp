#include "platform/sensors/DeviceGyroscope.h"

#include <cmath>
#include <utility>

#include "platform/sensors/SdlMotionSensor.h"

namespace silkline {

namespace {

// Readings further apart than this are a stream that stalled (the game was paused, the sensor
// was off): integrating across the gap would spin the view by whatever the last rate was.
constexpr double kMaxGapSeconds = 0.25;
// An accelerometer may take a few frames to report after the stream starts; after about half a
// second without a reading the attitude keeps what it had.
constexpr int kLevelPolls = 30;
// A reading weaker than this (a tenth of the Earth's pull) is a device in free fall or a sensor
// that reports nothing useful: it gives no direction.
constexpr float kLeastPull = 0.98f;

}  // namespace

std::unique_ptr<DeviceGyroscope> DeviceGyroscope::Open() {
    auto rates = SdlMotionSensor::Open(SdlMotionSensor::Kind::Gyroscope);
    if (!rates) return nullptr;
    std::string name = rates->Name();
    return std::make_unique<DeviceGyroscope>(
        std::move(name), std::move(rates),
        SdlMotionSensor::Open(SdlMotionSensor::Kind::Accelerometer));
}

DeviceGyroscope::DeviceGyroscope(std::string name, std::unique_ptr<MotionSensor> rates,
                                 std::unique_ptr<MotionSensor> gravity)
    : name_(std::move(name)), rates_(std::move(rates)), gravity_(std::move(gravity)) {}

DeviceGyroscope::~DeviceGyroscope() = default;

Quaternion DeviceGyroscope::Upright() {
    return Quaternion::AngleAxis(90.0f, Vector3::Right());
}

void DeviceGyroscope::SetActive(bool active) {
    if (!active) return;
    // The next reading starts a fresh interval (time spent switched off is not a turn), and the
    // device may have been tipped meanwhile: the tilt is taken again.
    lastTimestamp_ = 0;
    levelPolls_ = gravity_ ? kLevelPolls : 0;
}

void DeviceGyroscope::Poll() {
    if (levelPolls_ > 0) {
        --levelPolls_;
        if (auto pull = gravity_->Latest(); pull && pull->value.Magnitude() >= kLeastPull) {
            attitude_ = Level(attitude_, pull->value);
            levelPolls_ = 0;
        }
    }
    if (!rates_) return;
    const auto reading = rates_->Latest();
    if (!reading || reading->timestamp == lastTimestamp_) return;
    if (lastTimestamp_ != 0 && reading->timestamp > lastTimestamp_) {
        double seconds = static_cast<double>(reading->timestamp - lastTimestamp_) * 1e-6;
        if (seconds <= kMaxGapSeconds) attitude_ = Integrate(attitude_, reading->value, seconds);
    }
    lastTimestamp_ = reading->timestamp;
}

Quaternion DeviceGyroscope::Integrate(const Quaternion& attitude, const Vector3& radiansPerSecond,
                                      double seconds) {
    // The rates are in the device's own frame, so the turn composes on the right.
    const double angle = static_cast<double>(radiansPerSecond.Magnitude()) * seconds;
    if (angle < 1e-9) return attitude;
    const Vector3 axis = radiansPerSecond.Normalized();
    const auto s = static_cast<float>(std::sin(angle * 0.5));
    const Quaternion turn(axis.x * s, axis.y * s, axis.z * s,
                          static_cast<float>(std::cos(angle * 0.5)));
    return (attitude * turn).Normalized();
}

Quaternion DeviceGyroscope::Level(const Quaternion& attitude, const Vector3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z) ||
        gravity.SqrMagnitude() < 1e-12f) {
        return attitude;
    }
    // Up is the sensor frame's z (a phone lying flat, screen up, reads the identity).
    const Vector3 up(0.0f, 0.0f, 1.0f);
    const Vector3 seen = attitude * gravity.Normalized();
    return (Quaternion::FromToRotation(seen, up) * attitude).Normalized();
}

}  // namespace silkline

#pragma once

#include "platform/sensors/GyroscopeBackend.h"

namespace silkline {

// A gyroscope that reports what it is told: for tests and the headless autoplay, which turn the
// "phone" by setting its attitude between frames.
class ScriptedGyroscope : public GyroscopeBackend {
public:
    explicit ScriptedGyroscope(bool supported = true) : supported_(supported) {}

    bool IsSupported() const override { return supported_; }
    Quaternion Attitude() const override { return attitude_; }

    void SetSupported(bool supported) { supported_ = supported; }
    void SetAttitude(const Quaternion& attitude) { attitude_ = attitude.Normalized(); }
    bool IsActive() const { return active_; }

protected:
    void SetActive(bool active) override { active_ = active; }

private:
    bool supported_;
    bool active_ = false;
    Quaternion attitude_;
};

}  // namespace silkline

#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Vector3.h"

namespace silkline {

// One of the device's motion sensors (a gyroscope's turn rates, an accelerometer's pull) as a
// stream of readings: SDL's sensors on a device, a script in tests.
class MotionSensor {
public:
    struct Reading {
        // The sensor's own clock, in microseconds; later readings have later stamps.
        uint64_t timestamp = 0;
        // Radians per second about the device's x, y and z (a gyroscope), or metres per second
        // squared along them, pointing away from the ground when at rest (an accelerometer).
        Vector3 value;
    };

    virtual ~MotionSensor() = default;

    // The latest reading, or nothing while the sensor has not reported yet.
    virtual std::optional<Reading> Latest() = 0;
};

}  // namespace silkline

#pragma once

#include "platform/core/Quaternion.h"

namespace silkline {

// Where the gyroscope's readings come from: a device sensor, the window's simulated phone, a
// script, or nothing at all. Attitudes are in the sensor's own right-handed frame (x to the
// right of the screen, y to its top, z out of it); a phone lying flat with its screen up reads the
// identity.
class GyroscopeBackend {
public:
    virtual ~GyroscopeBackend() = default;

    virtual bool IsSupported() const = 0;
    // Called once per frame on the frame thread while the sensor is on.
    virtual void Poll() {}
    virtual Quaternion Attitude() const = 0;
    // The sensor was switched on or off; a device backend may start or stop its stream.
    virtual void SetActive(bool /*active*/) {}
};

}  // namespace silkline

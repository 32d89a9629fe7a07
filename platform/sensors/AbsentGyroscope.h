#pragma once

#include "platform/sensors/GyroscopeBackend.h"

namespace silkline {

// A device without a gyroscope: not supported, and the attitude never leaves the identity.
class AbsentGyroscope : public GyroscopeBackend {
public:
    bool IsSupported() const override { return false; }
    Quaternion Attitude() const override { return Quaternion::Identity(); }
};

}  // namespace silkline

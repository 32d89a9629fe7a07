#include "platform/sensors/SimulatedPhone.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"

namespace silkline {

Quaternion SimulatedPhone::Attitude() const {
    // Turned about the world's vertical (the sensor frame's z, up), then tipped about its own
    // x from upright: a quarter turn up from lying flat.
    return Quaternion::AngleAxis(yaw_, Vector3::Forward()) *
           Quaternion::AngleAxis(90.0f + pitch_, Vector3::Right());
}

void SimulatedPhone::Drag(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    // Turning the phone to the right is a negative turn about the upward axis.
    yaw_ = Repeat360(yaw_ - dx * degreesPerPixel + 180.0f) - 180.0f;
    pitch_ = std::clamp(pitch_ - dy * degreesPerPixel, -maxPitch, maxPitch);
}

void SimulatedPhone::Reset() {
    yaw_ = 0.0f;
    pitch_ = 0.0f;
}

}  // namespace silkline

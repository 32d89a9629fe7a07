#pragma once

#include "platform/sensors/GyroscopeBackend.h"

namespace silkline {

// A phone for a desktop without a gyroscope: held upright in front of the player, it turns as
// the window's right mouse button drags it, side to side about the vertical and up and down
// about its own side axis, and counts as a supported gyroscope.
class SimulatedPhone : public GyroscopeBackend {
public:
    // Degrees the phone turns per pixel of drag.
    float degreesPerPixel = 0.25f;
    // It tips up and down no further than this, so that it never rolls over the top.
    float maxPitch = 80.0f;

    bool IsSupported() const override { return true; }
    Quaternion Attitude() const override;

    // A drag of the mouse by this many pixels (x to the right, y down): dragging right turns
    // the view right, dragging up tips it up.
    void Drag(float dx, float dy);
    void Reset();

    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }

private:
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace silkline

/*
 * Turns the screen pointer's place into two axis values through an input source that is open while
 * the pad is enabled. Presses and frames both end in Feed, which writes zeros when no finger is
 * down.
 */
#include "platform/input/TouchPad.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/input/ScreenPointer.h"

namespace silkline {

void TouchPad::OnEnabled() {
    source_ = InputAxes::Current().OpenSource();
}

void TouchPad::OnDisabled() {
    InputAxes::Current().CloseSource(source_);
    // No source has id 0, so a late Feed would be ignored.
    source_ = 0;
    held_ = false;
    value_ = Vector3::Zero();
}

void TouchPad::OnPress(bool down) {
    held_ = down;
    // The axes move in the same frame as the finger, not one frame behind it.
    Feed();
}

void TouchPad::OnFrame() {
    Feed();
}

void TouchPad::Feed() {
    value_ = Vector3::Zero();
    if (held_ && radius > 0.0f) {
        Vector3 offset = ScreenPointer::Current().Position() - (Object().Position() + centre);
        offset.z = 0.0f;
        // With radius 120, an offset of 60 reads 0.5, and one of 240 reads 2 and is cut to 1.
        Vector3 reading = offset / radius;
        float length = reading.Magnitude();
        if (length > 1.0f) reading = reading / length;
        if (std::isfinite(length) && length >= deadZone) value_ = reading;
    }
    InputAxes& axes = InputAxes::Current();
    axes.SetValue(source_, horizontalAxis, value_.x);
    axes.SetValue(source_, verticalAxis, value_.y);
}

}  // namespace silkline

#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/input/InputAxes.h"

namespace silkline {

// An on-screen thumb pad that feeds two input axes. While a finger holds it down, the axes read
// where the finger is relative to the pad's centre, as a share of `radius` (x to the right is
// the horizontal axis, y up the vertical one), at most 1 in length; with no finger, both read 0.
// Its object needs a touch area to receive the press; the finger's position comes from the
// screen pointer. Disabling the pad releases the finger and takes its values back.
class TouchPad : public Component {
public:
    // In UI units, around `centre`, which is relative to the object's position.
    float radius = 120.0f;
    Vector3 centre;
    // Displacements shorter than this share of the radius read as 0: a thumb at rest is never
    // quite still.
    float deadZone = 0.1f;
    std::string horizontalAxis = std::string(InputAxes::kHorizontal);
    std::string verticalAxis = std::string(InputAxes::kVertical);

    bool IsHeld() const { return held_; }
    // The pad's current reading (x horizontal, y vertical, z 0).
    Vector3 Value() const { return value_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnPress(bool down) override;

private:
    void Feed();

    bool held_ = false;
    Vector3 value_;
    InputAxes::SourceId source_ = 0;
};

}  // namespace silkline

#pragma once

#include "platform/core/Vector3.h"
#include "platform/ui/Tween.h"

namespace silkline {

// Slides its object between two local positions (relative to the parent).
class PositionTween : public Tween {
public:
    Vector3 from;
    Vector3 to;

protected:
    void Apply(float amount) override;
};

}  // namespace silkline

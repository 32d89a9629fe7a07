#pragma once

#include "platform/ui/Tween.h"

namespace silkline {

// Fades the Sprites and Labels of its own object (not its children) between two opacities.
class AlphaTween : public Tween {
public:
    float from = 0.0f;
    float to = 1.0f;

protected:
    void Apply(float amount) override;
};

}  // namespace silkline

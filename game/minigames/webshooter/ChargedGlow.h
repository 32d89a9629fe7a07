#pragma once

#include "platform/core/Component.h"

namespace silkline {

// A ring that pulses around a super-shot button while it can be clicked, so that the player
// sees the charge is ready. On a child of the button; the ring's sprite is on this object.
class ChargedGlow : public Component {
public:
    // Pulses a second.
    float rate = 1.6f;

protected:
    void OnFrame() override;
};

}  // namespace silkline

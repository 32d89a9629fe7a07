#pragma once

namespace silkline {

// How a first-person walker is driven at a moment: whether its view turns from its own look
// input, and where its movement comes from (the input axes, or a fixed sideways and forward
// input in -1..1).
struct WalkerControls {
    bool lookTurnsView = true;
    bool movementFromAxes = true;
    float sideways = 0.0f;
    float forward = 0.0f;
};

}  // namespace silkline

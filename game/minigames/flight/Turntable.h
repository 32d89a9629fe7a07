#pragma once

#include "platform/core/Component.h"

namespace silkline {

// Turns its object about the vertical, in real time: the showroom keeps turning while the game
// stands at time scale 0, as it does on the selection screen.
class Turntable : public Component {
public:
    float degreesPerSecond = 20.0f;

protected:
    void OnFrame() override;
};

}  // namespace silkline

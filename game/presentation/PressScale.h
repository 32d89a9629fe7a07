#pragma once

#include "platform/core/Component.h"

namespace silkline {

// Shrinks its control a little while its button is held down, so that a press shows.
class PressScale : public Component {
public:
    float pressedScale = 0.92f;

protected:
    void OnFrame() override;
};

}  // namespace silkline

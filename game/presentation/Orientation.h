#pragma once

#include "platform/core/Component.h"

namespace silkline {

// Puts its scene in portrait when the scene starts, and lets automatic rotation choose portrait.
class Orientation : public Component {
protected:
    void OnStarted() override;
};

}  // namespace silkline

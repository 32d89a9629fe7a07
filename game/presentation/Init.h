#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace silkline {

// Carries the index the player chose from the selection screen into the next scene. It survives
// scene loads until the scene that reads it destroys it.
class Init : public Component {
public:
    static inline Static<Ref<Init>> I;

    int32_t index = 0;

protected:
    void OnStarted() override;
};

}  // namespace silkline

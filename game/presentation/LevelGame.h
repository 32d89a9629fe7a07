#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace silkline {

// The game whose levels the level selection opens in its own scene (VRSelectScript::Load): the
// web-shooter. It plays through this subsystem's sound player, so it sits above it; it registers
// itself here as it is created, and the selection never names it. The newest one created is the
// one opened.
class LevelGame : public Component {
public:
    static inline Static<Ref<LevelGame>> Current;

    // Shows the level and plays it; an index the game has no level for is ignored.
    virtual void Open(int32_t levelIndex) = 0;
};

}  // namespace silkline

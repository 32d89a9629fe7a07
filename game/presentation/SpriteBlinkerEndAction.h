#pragma once

#include <cstdint>

namespace silkline {

// What a blinker leaves of its sprite when blinking stops.
enum class SpriteBlinkerEndAction : int32_t {
    // The sprite stays visible with the alpha it has reached.
    None = 0,
    SpriteOff = 1,
};

}  // namespace silkline

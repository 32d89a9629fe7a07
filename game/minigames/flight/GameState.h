#pragma once

#include <cstdint>

namespace silkline {

// Where the disaster flight stands.
enum class GameState : int32_t {
    // Nothing runs; the scene has just started.
    Pause = 0,
    // The phase times are prepared; nothing runs.
    Select = 1,
    // An item is open and the start countdown runs.
    Selected = 2,
    // The flight runs and its phase clock advances.
    Starded = 3,
    // Game over.
    Ended = 4,
};

}  // namespace silkline

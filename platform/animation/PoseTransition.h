#pragma once

#include <string>

namespace silkline {

// A named trigger that moves a pose state machine from `from` (any state, when empty) to `to`.
// A trigger into the state it is in starts that state over.
struct PoseTransition {
    std::string trigger;
    std::string from;
    std::string to;
};

}  // namespace silkline

#pragma once

#include <cstdint>
#include <string>

namespace silkline {

// The reward that the network grants for a watched video, as configured on its ad unit.
struct AdReward {
    std::string label;
    int32_t amount = 0;
};

}  // namespace silkline

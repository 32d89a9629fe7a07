#pragma once

#include <cstdint>

namespace silkline {

// What a reward button pays for.
enum class TypeOfReward : int32_t {
    Free = 0,
    Video = 1,
};

}  // namespace silkline

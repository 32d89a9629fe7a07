#pragma once

#include <cstdint>

namespace silkline {

// What the button of one level shows.
enum class UpgradeButtonStatus : int32_t {
    AvailableForBuy = 0,
    Locked = 1,
    Bought = 2,
};

}  // namespace silkline

#pragma once

#include <cstdint>

namespace silkline {

// How a lockable item is unlocked.
enum class TypeOfLock : int32_t {
    Simple = 0,  // by watching a rewarded video
    Shop = 1,    // by paying its price in currency
};

}  // namespace silkline

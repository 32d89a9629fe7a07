#pragma once

#include <cstdint>

namespace silkline {

// How the levels of an upgrade category are bought.
enum class UpgradeLvlUpType : int32_t {
    // In order, one at a time: each purchase raises the level by exactly one.
    IncrementLvl = 0,
    // Each level is an item of its own, bought once and then selected; the category's level is
    // the index of the selected one.
    CustomLvl = 1,
};

}  // namespace silkline

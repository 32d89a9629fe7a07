#pragma once

#include <string_view>

#include "platform/core/Colour.h"

namespace silkline {

// How the player's web-shooter looks in a suit: the sleeve and the glove of the hand that fires,
// and the webs it fires. The hub's wardrobe keeps the name of the suit worn in the settings
// store, and both games dress the hand in it.
struct SuitLook {
    // Empty for the classic look, which the player wears until a suit is put on.
    std::string_view name;
    Colour sleeve;
    Colour glove;
    Colour web;
};

// The settings key of the suit worn: a string, its name; absent or empty for the classic look.
inline constexpr const char* kWornSuitKey = "worn_suit";

// The look of the suit of that name; the classic look for an empty name and for a name that no
// suit has (a save of a later version, say).
const SuitLook& SuitLookNamed(std::string_view name);
bool IsSuitName(std::string_view name);

// The look of the suit the settings store names as worn.
const SuitLook& WornSuitLook();

}  // namespace silkline

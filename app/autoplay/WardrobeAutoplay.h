#pragma once

#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "game/presentation/SuitDresser.h"

namespace silkline {

// Visits the hub's suits of the loaded scene ("game 1") as a player would, right after the
// start: collects the free reward if it is ready, buys the first suit the balance covers and
// puts it on. A suit owned since an earlier run is reported, and put on if none is worn.
void PlayWardrobe(AutoplayDriver& driver);

// "wearing RedSuit", or "in the classic look", as the hand shows it.
std::string SuitWorn(const SuitDresser* hand);

}  // namespace silkline

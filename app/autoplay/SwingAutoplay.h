#pragma once

#include "app/autoplay/AutoplayDriver.h"

namespace silkline {

// Plays the web swing in "game" as a player would, by touch: goes in from the flight's
// selection, swings to a tower, drops to the road, catches the bandit on the corner, walks
// through the haze and into a stack of crates. Reports every hit point and pull end, the reward
// and the balance, how the fog changes, and what becomes of the crates.
void PlaySwing(AutoplayDriver& driver);

}  // namespace silkline

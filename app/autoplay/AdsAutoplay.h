#pragma once

#include "app/autoplay/AutoplayDriver.h"

namespace silkline {

// Plays the ads of the loaded scene ("game 1") as a player would: unlocks a level by watching a
// rewarded video, collects the video reward, sees an interstitial and then the timer refusing a
// second one, and switches ads off, which the next run finds still off. Reports each step.
void PlayAds(AutoplayDriver& driver);

}  // namespace silkline

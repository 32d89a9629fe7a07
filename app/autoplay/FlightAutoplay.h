#pragma once

#include "app/autoplay/AutoplayDriver.h"

namespace silkline {

// Flies the disaster flight twice as a player would, starting on the level selection hub of
// "game 1": "Play in 3D" brings the chosen airliner to the flight, which is flown by touch;
// "Again" brings the flight's own carousel, where the next airliner is flown in the cardboard
// viewer: the phone (the scripted gyroscope) first looks away from the start target, then at
// it. Each flight reports when it took off, the flight clock at which each phase began with the
// sounds it started, and the reward; the second shows the first one's reward kept in the
// balance. Then back to the hub.
void PlayFlight(AutoplayDriver& driver);

}  // namespace silkline

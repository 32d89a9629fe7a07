#pragma once

#include "app/autoplay/AutoplayDriver.h"

namespace silkline {

// Plays the open level of the web-shooter in the loaded scene (level 1 when none is open) as a
// player would: fires until the lightning gauge is full, clicks its button, fires through the super
// shot and waits for it to end. Reports the score, the balance and the sounds that played.
void PlayWebShooter(AutoplayDriver& driver);

}  // namespace silkline

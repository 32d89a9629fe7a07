#pragma once

#include "app/autoplay/AutoplayDriver.h"

namespace silkline {

// Plays level 1 of the web-shooter in the loaded scene as a player would: fires until the
// lightning gauge is full, clicks its button, fires through the super shot and waits for it to
// end. Reports the score, the balance and the sounds that played.
void PlayWebShooter(AutoplayDriver& driver);

}  // namespace silkline

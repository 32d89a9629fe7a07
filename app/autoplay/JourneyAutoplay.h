#pragma once

#include "app/autoplay/AutoplayDriver.h"
#include "scenes/hub/LevelSelectionContent.h"

namespace silkline {

// Walks the game's journey as a player would, starting on the level selection hub of "game 1":
// switches the carousel, plays the shown level of the web-shooter in place, goes back to the
// selection, stops the game's time and taps "Play in 3D", and in the landscape scene taps the
// way back. Reports the turns of the screen, the loading overlay's label texts with the real
// seconds at which they showed, and the index that arrived.
void PlayJourney(AutoplayDriver& driver);

// Whether the level the hub's carousel shows is locked: "Play" would ask for its video first.
bool ShownLevelIsLocked(const LevelSelectionContent& hub);
// Switches the hub's carousel left until it shows a level the player has unlocked (the first
// always is).
void ShowAnUnlockedLevel(AutoplayDriver& driver, const LevelSelectionContent& hub);

}  // namespace silkline

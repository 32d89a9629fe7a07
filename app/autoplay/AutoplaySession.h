#pragma once

#include "app/autoplay/AutoplayDriver.h"

namespace silkline {

// The platform demo scene: frames counted, waits in game and real time, the run count.
void PlayDemo(AutoplayDriver& driver);
// Loads the scene behind the loading frames and waits until its components have started.
void LoadAndWait(AutoplayDriver& driver, const char* scene);
// The game from the hub of "game 1" as a player goes through it: the journey (the level
// selection, the web-shooter up to a super shot, the landscape scene and back), the ads (an item
// unlocked by a video, a paid video reward), the shop, the disaster flight twice and the web
// swing.
void PlayGame1(AutoplayDriver& driver);

}  // namespace silkline

#pragma once

namespace silkline {

class Runtime;
struct AdsContent;
struct EconomyContent;
struct LevelSelectionContent;
struct WebShooterContent;

// What "game 1" needs to be seen and played in the window, on top of what its parts build: each
// part's UI on a screen canvas, stacked so that what must stay reachable is on top (the hub and
// the game at the bottom, the shop's panel over them, the balance and the dialogs over that),
// the dialogs behind a shade that dims and blocks the screen, and the web-shooter's 3D levels,
// camera and screen (BuildWebShooterLook). Parts that come with a canvas of their own keep it.
void BuildGame1Look(Runtime& runtime, const AdsContent& ads, const EconomyContent& economy,
                    const WebShooterContent& webShooter, const LevelSelectionContent& hub);

}  // namespace silkline

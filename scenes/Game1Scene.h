#pragma once

#include <memory>

#include "scenes/game1/AdsContent.h"
#include "scenes/game1/EconomyContent.h"
#include "scenes/game1/WebShooterContent.h"

namespace silkline {

class Runtime;

// The portrait scene: the ads facade with its provider, the economy (balance, lockable items,
// reward buttons, dialogs) and the web-shooter.
inline constexpr const char* kGame1Scene = "game 1";

// What the scene was last built of, for the autoplay and tests. Every load of the scene refills
// it.
struct Game1Content {
    AdsContent ads;
    EconomyContent economy;
    WebShooterContent webShooter;
};

std::shared_ptr<const Game1Content> RegisterGame1Scene(Runtime& runtime);

}  // namespace silkline

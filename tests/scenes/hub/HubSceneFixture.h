#pragma once

#include <cstdint>

#include "scenes/Game1Scene.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shop/ShopContent.h"
#include "tests/support/scenes/GameSceneTest.h"

namespace silkline::testing {

// "game 1" on the test's settings file, as a player finds it: the parts of the newest build.
class HubSceneFixture : public GameSceneTest {
protected:
    // Loads "game 1" over the file (with a balance already stored, if given) and starts it.
    void Open(int32_t balance = -1) {
        if (balance >= 0) SettingsStore::Current().SetInt("shopcurrency", balance);
        runtime().LoadScene(kGame1Scene);
        Step();
        Refresh();
    }
    // What the scene now on screen built.
    void Refresh() {
        hub = Find<LevelSelectionContent>();
        economy = Find<EconomyContent>();
        shop = Find<ShopContent>();
        shooter = Find<WebShooterContent>();
    }
    // The game closed and opened again on the same file.
    void RestartGame() {
        Reopen();
        Open();
    }
    int32_t Balance() { return economy.controller->currency; }

    LevelSelectionContent hub;
    EconomyContent economy;
    ShopContent shop;
    WebShooterContent shooter;
};

}  // namespace silkline::testing

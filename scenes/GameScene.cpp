#include "scenes/GameScene.h"

#include "game/controls/ManagementControl.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/flight/DD_Select.h"
#include "platform/core/Runtime.h"
#include "scenes/hub/LoadingScreenContent.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/minigames/swing/SwingContent.h"

namespace silkline {

namespace {

// The flight hosts the swing: its carousel, its control choice and its game over get the way in,
// and while the swing runs, the flight's screens, its airliner and its event systems are hidden.
SwingHost FlightHostsTheSwing(const FlightContent& flight) {
    SwingHost host;
    host.economy = flight.economy;
    if (DD_Select* select = flight.select.Get()) {
        host.carousel = select->selectContainer;
        host.controlChoice = select->controlContainer;
        host.gameOver = select->endGameContainer;
        if (select->selectContainer) host.hidden.push_back(select->selectContainer->Parent());
    }
    if (flight.touchPad) host.hidden.push_back(flight.touchPad->Parent());
    if (DD_Game* game = flight.game.Get()) {
        host.hidden.push_back(game->Select);
        host.hidden.push_back(game->Game);
    }
    if (ManagementControl* controls = flight.controls.Get()) {
        host.hidden.push_back(controls->eventSystemTouch);
        host.hidden.push_back(controls->eventSystemCardboard);
    }
    return host;
}

}  // namespace

void RegisterGameScene(Runtime& runtime) {
    runtime.RegisterScene(kGameScene, [](Runtime& rt) {
        const FlightContent flight = BuildFlightContent(rt);
        // The swing puts its way in on the flight's screens.
        BuildSwingContent(rt, FlightHostsTheSwing(flight));
        // Last, over everything; the copy makes way for the loading screen that came along.
        BuildLoadingScreenContent(rt);
    });
}

}  // namespace silkline

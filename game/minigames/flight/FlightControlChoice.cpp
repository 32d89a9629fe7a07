#include "game/minigames/flight/FlightControlChoice.h"

#include "game/presentation/Init.h"
#include "platform/core/Log.h"

namespace silkline {

void FlightControlChoice::ChooseTouch() {
    if (!manager) return;
    manager->SelectTouchType();
    manager->EnableSelectedManagementType();
    if (viewer) viewer->SetEnabled(false);
    Board();
}

void FlightControlChoice::ChooseGyroscope() {
    if (!manager) return;
    manager->SelectGyroscope();
    manager->EnableSelectedManagementType();
    if (viewer) viewer->SetEnabled(false);
    Board();
}

void FlightControlChoice::ChooseCardboard() {
    if (!manager) return;
    manager->SelectCardboardType();
    manager->EnableSelectedManagementType();
    if (viewer) viewer->SetEnabled(true);
    Board();
}

void FlightControlChoice::Board() {
    if (!game || !select) {
        Log::Warning("The control choice has no flight to board");
        return;
    }
    if (Init::I) {
        game->startGame();
        select->ShowGame();
        return;
    }
    select->LoadGame();
    // The carousel's way in leaves the scene's parts as they are; boarding swaps them as the
    // way in from the hub does.
    if (game->Select) game->Select->Hide();
    if (game->Game) game->Game->Show();
}

}  // namespace silkline

/*
 * Prepares the flight when the scene starts, then polls its state each frame until take-off. The
 * frame in which the countdown is first seen over is remembered, and a later frame takes off. The
 * viewer check comes before the take-off check, because that one returns early for good once the
 * flight has left.
 */
#include "game/minigames/flight/FlightLaunch.h"

#include "game/presentation/Init.h"
#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace silkline {

void FlightLaunch::OnStarted() {
    if (!game) {
        Log::Warning("The flight launch has no flight to prepare");
        return;
    }
    game->GameInitialization();
    if (Init::I && select) {
        // The airliner came with the player: the carousel has nothing left to ask.
        if (select->selectContainer) select->selectContainer->Hide();
        select->ShowSelectControls();
    }
}

void FlightLaunch::OnFrame() {
    if (!game) return;
    if (game->gameState == GameState::Ended && viewer && viewer->IsEnabled())
        viewer->SetEnabled(false);
    if (takenOff_ || game->gameState != GameState::Selected) return;
    if (game->TimeLeftToStart() > 0.0f) {
        countdownOverFrame_ = 0;
        return;
    }
    const uint64_t frame = FrameTime::FrameCount();
    if (countdownOverFrame_ == 0) {
        // Seen over in frame 120, the flight takes off in frame 121 at the earliest; time left
        // again clears the mark.
        countdownOverFrame_ = frame;
    } else if (frame > countdownOverFrame_) {
        TakeOff();
    }
}

void FlightLaunch::DropCarrier() {
    if (Init* carrier = Init::I.Get()) GetRuntime().Destroy(carrier->Object());
}

void FlightLaunch::TakeOff() {
    takenOff_ = true;
    game->gameState = GameState::Starded;
    if (PositionTween* climb = game->verticalTweenPos.Get()) {
        climb->ResetToBeginning();
        climb->PlayForward();
    }
}

}  // namespace silkline

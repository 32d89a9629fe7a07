#pragma once

#include <cstdint>

#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/flight/DD_Select.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PositionTween.h"
#include "platform/viewer/StereoViewer.h"

namespace silkline {

// What starts the flight, as the scene wires it. The flight controller prepares nothing and
// takes off by itself nowhere: its StartGame only marks the end of the start countdown. So:
//   - when the scene starts, the phase times are prepared (GameInitialization), before any item
//     can be opened;
//   - a player who arrives from the hub has chosen the airliner there, and goes straight to the
//     control choice;
//   - in the frame after the countdown is over (at once outside the viewer, after the player
//     has looked at the start target for its time inside), the flight takes off: its state
//     becomes Starded and the climb begins;
//   - at game over, the flight switches the viewer's device back to "None", which only waits a
//     frame: the scene takes the phone out of the viewer itself, so that the game-over panel is
//     a screen the player can touch again.
class FlightLaunch : public Component {
public:
    Ref<DD_Game> game;
    Ref<DD_Select> select;
    Ref<StereoViewer> viewer;

    bool HasTakenOff() const { return takenOff_; }
    // Bound to the way back to the hub: a player who leaves without boarding takes the carrier
    // along no further, so that the hub's next one is the only one.
    void DropCarrier();

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void TakeOff();

    // The frame in which the countdown was first seen over, 0 until then.
    uint64_t countdownOverFrame_ = 0;
    bool takenOff_ = false;
};

}  // namespace silkline

#pragma once

#include "platform/walker/WalkerControls.h"

namespace silkline {

// How the player's walker is driven in the control mode that the mode manager holds right now:
//   touch      the view turns from the look drag; the touch pad's axes move the player;
//   gyroscope  the phone turns the view; the axes move the player;
//   cardboard  the viewer turns the view; the move button walks forward;
//   no mode    the axes move the player, nothing turns the view.
// Without a manager in the scene, as in touch mode. Scenes give this to the walker, which asks
// for it every frame, so a mode switch takes effect at once.
WalkerControls WalkerControlsForMode();

}  // namespace silkline

#pragma once

#include "platform/core/Component.h"

namespace silkline {

// Sets the game's clock running when the hub starts. The flight stops the clock before and after
// it plays, so a player who comes back from it would find the hub standing still: its pulsing
// hints and the ads' interstitial timer count game time, and nothing of the hub's own sets the
// clock until a web-shooter level opens.
class HubClock : public Component {
protected:
    void OnStarted() override;
};

}  // namespace silkline

#pragma once

#include "platform/core/Component.h"

namespace silkline {

// A web in flight: it leaves the spawn point along its forward, opening up as its picture fills
// and fading as the picture empties, turning as it goes. The game's Bullet sets the fill; this
// only shows it in the 3D view, on the web's own quad and material.
class WebFlight : public Component {
public:
    // World units per second.
    float speed = 22.0f;
    // Width when fully open.
    float size = 1.8f;
    // Degrees per second about the line of flight.
    float spin = 120.0f;

protected:
    void OnFrame() override;
};

}  // namespace silkline

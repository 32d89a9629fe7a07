#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

namespace silkline {

// Makes the label or the picture on its object flash in another colour for a moment, to catch
// the player's eye on what stood in the way (a price, a padlock). Counts real time: the hub
// stops the game's clock.
class Flash : public Component {
public:
    Colour colour{1.0f, 0.25f, 0.2f, 1.0f};
    float seconds = 0.9f;
    // Flashes a second.
    float rate = 3.0f;

    // From the beginning, also while a flash is on.
    void Start();
    bool IsFlashing() const { return left_ > 0.0f; }

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Paint(const Colour& colour);
    Colour own_;
    float left_ = 0.0f;
};

}  // namespace silkline

#pragma once

#include "game/minigames/flight/DD_Game.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// Carries the airliner forward while the flight runs and pitches its cabin with the climb and
// the fall, so that the ride feels like flying: the flight controller only moves the cabin up
// and down. It follows the flight's clock (scaled time): at time scale 0 it stands still.
class AirlinerCruise : public Component {
public:
    Ref<DD_Game> game;
    // What the vertical tween moves; it gets the pitch.
    Ref<SceneObject> cabin;
    // World units per second, along the airliner's forward.
    float speed = 60.0f;
    // The steepest the nose goes, in degrees.
    float maxPitch = 25.0f;

    float Pitch() const { return pitch_; }

protected:
    void OnFrame() override;

private:
    float pitch_ = 0.0f;
    float lastHeight_ = 0.0f;
    bool hasHeight_ = false;
};

}  // namespace silkline

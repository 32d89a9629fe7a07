#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"
#include "platform/physics/ContactListener.h"

namespace silkline {

// A zone that fades the scene's fog toward its own colour and density once the player walks in.
// Only one zone fades at a time: the zone entered last. Its own drawable marks it out for the
// designer and is hidden when the game runs.
class FogTrigger : public Component, public ContactListener {
public:
    // The zone the player entered last.
    static inline Static<Ref<FogTrigger>> activeTrigger;

    Colour fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    float targetDensity = 0.01f;
    // Each frame covers this share of the remaining way per second of frame time.
    float changeTimeSpeed = 1.0f;
    bool isColorChange = false;

    void StopUpdateFog();

    void OnTriggerEntered(const Contact& contact) override;

protected:
    void OnStarted() override;
    void OnFrame() override;
};

}  // namespace silkline

#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/physics/SphereVolume.h"

namespace silkline {

// A loose object (a crate, a bin) that rests, kinematic, until the player or a car of the
// traffic comes within `triggerRadius` (its proximity zone `triggerCol`, and no other trigger
// its volumes meet): then physics takes it over. When either of them strikes
// it, it sounds one of the hit clips under "HitClips", and five seconds of game time after the
// first such hit it is gone (its `holder`, when it has one).
class ActivateOnCollision : public Component, public ContactListener {
public:
    Ref<SimulatedBody> rBody;
    Ref<SphereVolume> triggerCol;
    float triggerRadius = 1.0f;
    std::vector<Ref<AudioClip>> hitClips;

private:
    Ref<AudioSource> aSource;

public:
    Ref<SceneObject> holder;

private:
    bool active = false;

public:
    void OnTriggerEntered(const Contact& contact) override;
    void OnCollisionBegan(const Contact& contact) override;

protected:
    void OnStarted() override;

private:
    void DestroyItself();
};

}  // namespace silkline

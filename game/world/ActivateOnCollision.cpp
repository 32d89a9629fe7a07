/*
 * Releases a resting body when something comes near, and removes the object some time after it is
 * struck. Start-up loads the clips and adds the proximity zone that the trigger handler waits on.
 * Release and removal are independent: a hit starts the countdown whether or not the zone has
 * fired.
 */
#include "game/world/ActivateOnCollision.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/random/Random.h"
#include "platform/resources/ResourceLibrary.h"

namespace silkline {

namespace {

constexpr double kLifetimeAfterHit = 5.0;

bool IsPlayerOrTraffic(const Contact& contact) {
    return contact.otherTag == "Player" || contact.otherTag == "AICars";
}

}  // namespace

void ActivateOnCollision::OnStarted() {
    hitClips = ResourceLibrary::Current().LoadAll<AudioClip>("HitClips");
    // Without clips no source is added, which is why the collision handler tests both.
    if (!hitClips.empty()) aSource = Ref<AudioSource>(Object().Add<AudioSource>());
    if (!rBody) rBody = Ref<SimulatedBody>(Object().Find<SimulatedBody>());
    SphereVolume& zone = Object().Add<SphereVolume>();
    zone.trigger = true;
    zone.radius = triggerRadius;
    triggerCol = Ref<SphereVolume>(zone);
}

void ActivateOnCollision::OnTriggerEntered(const Contact& contact) {
    // Only the proximity zone counts: the crate's own box also meets the zones of others (a
    // car's wide sensor), which are no sign that anything came near.
    SphereVolume* zone = triggerCol.Get();
    if (!zone || contact.own.Get() != zone) return;
    if (!IsPlayerOrTraffic(contact)) return;
    if (SimulatedBody* body = rBody.Get()) {
        body->kinematic = false;
    } else {
        Log::Warning("The loose object '" + Object().Name() + "' has no body to release");
    }
    // The zone goes even when no body was found, so neither the release nor the warning repeats.
    GetRuntime().DestroyNow(*zone);
}

void ActivateOnCollision::OnCollisionBegan(const Contact& contact) {
    if (!IsPlayerOrTraffic(contact)) return;
    if (!hitClips.empty() && aSource) {
        const Ref<AudioClip>& clip = hitClips[static_cast<size_t>(
            Random::Current().Range(0, static_cast<int>(hitClips.size())))];
        aSource->PlayOnce(clip);
    }
    // Later hits still sound, but must not start a second countdown.
    if (active) return;
    active = true;
    Invoke(&ActivateOnCollision::DestroyItself, kLifetimeAfterHit);
}

void ActivateOnCollision::DestroyItself() {
    // Without a holder, only this component's own object is removed.
    SceneObject* target = holder ? holder.Get() : &Object();
    GetRuntime().DestroyNow(*target);
}

}  // namespace silkline

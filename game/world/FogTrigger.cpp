#include "game/world/FogTrigger.h"

#include "platform/core/FrameTime.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Drawable.h"
#include "platform/render/SceneFog.h"

namespace silkline {

void FogTrigger::OnStarted() {
    if (Drawable* look = Object().Find<Drawable>()) look->SetEnabled(false);
}

void FogTrigger::OnTriggerEntered(const Contact& contact) {
    if (contact.otherTag != "Player") return;
    isColorChange = true;
    // Entering the zone that is already the active one stops its own fade here, by design: the
    // zone that was active is always told to stop, even when it is this one.
    if (FogTrigger* previous = activeTrigger.Get()) previous->isColorChange = false;
    activeTrigger = Ref<FogTrigger>(this);
}

void FogTrigger::StopUpdateFog() {
    isColorChange = false;
}

void FogTrigger::OnFrame() {
    if (!isColorChange) return;
    const float k = Clamp01(FrameTime::Delta() * changeTimeSpeed);
    SceneFog& fog = SceneFog::Current();
    fog.colour = Colour(Lerp(fog.colour.r, fogColor.r, k), Lerp(fog.colour.g, fogColor.g, k),
                        Lerp(fog.colour.b, fogColor.b, k), Lerp(fog.colour.a, fogColor.a, k));
    const float d = Lerp(fog.density, targetDensity, k);
    fog.density = d;
    // Within 5 % of the target, on the side it comes from, the fade is done. Landing exactly on
    // the target does not end it: it goes on, changing nothing more.
    if ((d < targetDensity && d >= 0.95f * targetDensity) ||
        (d > targetDensity && d <= 1.05f * targetDensity)) {
        isColorChange = false;
    }
}

}  // namespace silkline

#include "game/presentation/ParticleNoTimeScale.h"

#include "platform/core/FrameTime.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void ParticleNoTimeScale::OnCreated() {
    particle = Ref<ParticleEmitter>(Object().Find<ParticleEmitter>());
    psRenderer = Ref<ParticleDrawable>(Object().Find<ParticleDrawable>());
    // Drawn over the renderers of order 0 in its sorting layer, such as the menu it plays on.
    if (ParticleDrawable* renderer = psRenderer.Get()) renderer->sortingOrder = 1;
}

void ParticleNoTimeScale::OnFrame() {
    if (FrameTime::Scale() >= kPausedScale) return;
    if (ParticleEmitter* emitter = particle.Get()) {
        emitter->Simulate(FrameTime::UnscaledDelta(), true, false);
    }
}

}  // namespace silkline

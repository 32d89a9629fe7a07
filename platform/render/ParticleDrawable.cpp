/*
 * Looks up the emitter on the drawable's own object at every call, so no reference is kept here.
 */
#include "platform/render/ParticleDrawable.h"

#include "platform/core/SceneObject.h"

namespace silkline {

Ref<ParticleEmitter> ParticleDrawable::Emitter() const {
    return Ref<ParticleEmitter>(Object().Find<ParticleEmitter>());
}

}  // namespace silkline

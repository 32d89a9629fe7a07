#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Drawable.h"
#include "platform/render/ParticleEmitter.h"

namespace silkline {

// Draws the live particles of the ParticleEmitter on the same object, each a square of its size
// turned to the camera, in its colour times material 0 (a soft round dot when there is no
// material). Particles are transparent: they are drawn after opaque surfaces, by sorting layer
// and order.
class ParticleDrawable : public Drawable {
public:
    // The emitter this draws, or an empty reference when its object has none.
    Ref<ParticleEmitter> Emitter() const;
};

}  // namespace silkline

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleDrawable.h"
#include "platform/render/ParticleEmitter.h"

namespace silkline {

// Keeps the particle effect of its object moving on a screen shown at time scale 0 (the game
// paused behind a menu): while the scale is nearly 0 the effect, children included, is advanced
// by real frame time. At any other scale it runs on game time like everything else.
class ParticleNoTimeScale : public Component {
public:
    static constexpr float kPausedScale = 0.01f;

private:
    Ref<ParticleEmitter> particle;
    Ref<ParticleDrawable> psRenderer;

protected:
    void OnCreated() override;
    void OnFrame() override;
};

}  // namespace silkline

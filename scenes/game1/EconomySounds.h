#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace silkline {

// Owns the economy's two sounds for as long as the scene holds it: the designer references are
// weak, so someone in the scene has to keep the clips. They are small synthesized chimes until
// the sound library arrives.
class EconomySounds : public Component {
public:
    EconomySounds();

    Ref<AudioClip> Success() const { return Ref<AudioClip>(success_.get()); }
    Ref<AudioClip> Deny() const { return Ref<AudioClip>(deny_.get()); }

private:
    std::shared_ptr<AudioClip> success_;
    std::shared_ptr<AudioClip> deny_;
};

}  // namespace silkline

#pragma once

#include "platform/animation/PoseStateMachine.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Drawable.h"
#include "platform/render/TextureImage.h"

namespace silkline {

// A bandit in the city that a web catches: he drops into his caught pose, his two materials
// take their caught textures (on his own copies: the other bandits keep theirs), and a second
// later the spider's swing ends. He is caught once: for the rest of the scene he is no target,
// so that firing at him again pays nothing.
class Bandit : public Component {
public:
    Ref<PoseStateMachine> Anim;
    // Two materials: 0 takes `texture`, 1 takes `texture1`.
    Ref<Drawable> rend;
    Ref<TextureImage> texture;
    Ref<TextureImage> texture1;

    // Does nothing to a bandit already caught.
    void Catch();
    // One second after Catch.
    void EndAnim();

    bool IsCaught() const { return caught_; }

private:
    bool caught_ = false;
};

}  // namespace silkline

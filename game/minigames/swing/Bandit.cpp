/*
 * Catches the bandit in one pass: pose, delayed end of the swing, then textures. The end is
 * scheduled before the renderer is looked up, so a bandit without one still ends the swing.
 */
#include "game/minigames/swing/Bandit.h"

#include <string>

#include "game/minigames/swing/Spider.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void Bandit::Catch() {
    if (caught_) return;
    // Set before the rest, so that a second call cannot schedule another end of the swing.
    caught_ = true;
    if (PoseStateMachine* anim = Anim.Get()) {
        anim->SetTrigger("Catch");
    } else {
        Log::Warning("The bandit '" + Object().Name() + "' has no animation to play his catch");
    }
    Invoke(&Bandit::EndAnim, 1.0);

    Drawable* look = rend.Get();
    if (!look) {
        Log::Warning("The bandit '" + Object().Name() + "' has no renderer to show his catch");
        return;
    }
    // Only the materials there are: a renderer with fewer than two gets what fits.
    const Ref<TextureImage> caught[] = {texture, texture1};
    const size_t count = look->MaterialCount();
    // With one material, only index 0 takes its texture and the warning below reports the count.
    for (size_t i = 0; i < 2 && i < count; ++i)
        look->OwnMaterial(i).mainTexture = caught[i];
    if (count < 2) {
        Log::Warning("The bandit '" + Object().Name() + "' has " + std::to_string(count) +
                     " material(s) for his two caught textures");
    }
}

void Bandit::EndAnim() {
    if (Spider* spider = Spider::I.Get()) spider->EndTween();
}

}  // namespace silkline

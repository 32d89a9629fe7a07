#include "platform/ui/AlphaTween.h"

#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace silkline {

void AlphaTween::Apply(float amount) {
    // Overshooting curves are clamped by the targets' setters.
    float alpha = Lerp(from, to, amount);
    for (Sprite* sprite : Object().FindAll<Sprite>())
        sprite->SetAlpha(alpha);
    for (Label* label : Object().FindAll<Label>())
        label->SetAlpha(alpha);
}

}  // namespace silkline

#include "game/minigames/webshooter/WebFlight.h"

#include "game/minigames/webshooter/Bullet.h"
#include "platform/core/FrameTime.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawable.h"
#include "platform/ui/Sprite.h"

namespace silkline {

void WebFlight::OnFrame() {
    SceneObject& web = Object();
    const Sprite* picture = web.Find<Sprite>();
    const Bullet* bullet = web.Find<Bullet>();
    if (!picture || !bullet) return;
    const float fill = picture->FillAmount();
    const bool shrinking = bullet->state == 2;
    // The web grows by steps per frame, also while the game's time stands still; its flight
    // keeps to the same clock.
    const float dt = FrameTime::UnscaledDelta();
    web.SetLocalPosition(web.LocalPosition() + Vector3(0.0f, 0.0f, speed * dt));
    web.SetLocalRotation(web.LocalRotation() * Quaternion::Euler(0.0f, 0.0f, spin * dt));
    const float opening = shrinking ? 1.0f : 0.25f + 0.75f * fill;
    web.SetLocalScale(Vector3(size * opening, size * opening, 1.0f));
    if (auto* drawable = web.Find<MeshDrawable>()) {
        drawable->OwnMaterial(0).colour.a = shrinking ? fill : 1.0f;
    }
}

}  // namespace silkline

#include "game/minigames/webshooter/WebShoot.h"

#include "game/minigames/webshooter/Bullet.h"
#include "platform/core/Runtime.h"

namespace silkline {

void WebShoot::Shoot() {
    newBullet = GetRuntime().Spawn(bulletTemplate);
    SceneObject* web = newBullet.Get();
    if (!web) return;
    SceneObject* container = spawnConteiners.empty() ? nullptr : spawnConteiners.front().Get();
    // Plain re-parenting keeps the world pose; the web then sits exactly on the spawn point at
    // its own size, with the rotation it was made with.
    if (container) web->SetParent(container, true);
    web->SetLocalScale(Vector3::One());
    web->SetLocalPosition(Vector3());
    if (Bullet* bullet = web->FindInChildren<Bullet>(true)) bullet->state = 1;
}

}  // namespace silkline

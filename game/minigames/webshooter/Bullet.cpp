/*
 * Moves the web's fill by one step per call and destroys its object once the fill is back at 0.
 */
#include "game/minigames/webshooter/Bullet.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Sprite.h"

namespace silkline {

void Bullet::UpdateBullet() {
    Sprite* picture = Object().FindInChildren<Sprite>(true);
    if (!picture) return;
    switch (state) {
        case 1:
            // The sprite clamps the fill, so the seventh step lands on exactly 1.
            if (picture->FillAmount() < 1.0f) {
                picture->SetFillAmount(picture->FillAmount() + kStep);
            } else if (picture->FillAmount() == 1.0f) {
                // The turn takes a call of its own: seven calls grow, one turns, seven shrink.
                state = 2;
                picture->SetFillInvert(true);
            }
            break;
        case 2:
            picture->SetFillAmount(picture->FillAmount() - kStep);
            // The exact test relies on the fill stopping at 0: the last step takes 0.15 from about
            // 0.1.
            if (picture->FillAmount() == 0.0f) GetRuntime().Destroy(Object());
            break;
        default:
            break;
    }
}

}  // namespace silkline

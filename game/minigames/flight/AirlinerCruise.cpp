#include "game/minigames/flight/AirlinerCruise.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FrameTime.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"

namespace silkline {

void AirlinerCruise::OnFrame() {
    if (!game || game->gameState != GameState::Starded) {
        hasHeight_ = false;
        return;
    }
    const float dt = FrameTime::Delta();
    if (dt <= 0.0f) return;
    Object().SetPosition(Object().Position() + Object().Forward() * (speed * dt));
    if (!cabin) return;
    const float height = cabin->Position().y;
    if (hasHeight_) {
        const float climb = (height - lastHeight_) / dt;
        // Nose up is a negative turn about x; eased so that the tween's kinks do not jolt.
        const float target = std::clamp(-std::atan2(climb, speed) * kRadToDeg, -maxPitch, maxPitch);
        pitch_ += (target - pitch_) * std::min(1.0f, dt * 2.0f);
        cabin->SetLocalRotation(Quaternion::Euler(pitch_, 0.0f, 0.0f));
    }
    lastHeight_ = height;
    hasHeight_ = true;
}

}  // namespace silkline

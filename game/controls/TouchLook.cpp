#include "game/controls/TouchLook.h"

#include <algorithm>

#include "platform/core/FrameTime.h"
#include "platform/core/Quaternion.h"
#include "platform/input/InputAxes.h"

namespace silkline {

void TouchLook::OnFrame() {
    const bool touch = manager && manager->typeManagementControl == TypeOfManagementControl::Touch;
    if (hint && hint->IsShownSelf() != touch) hint->SetShown(touch);
    if (!touch) return;
    // Real time: looking around goes on while the game stands still after the crash.
    const float dt = FrameTime::UnscaledDelta();
    InputAxes& axes = InputAxes::Current();
    yaw_ = std::clamp(yaw_ + axes.Axis(InputAxes::kHorizontal) * turnSpeed * dt, -maxYaw, maxYaw);
    pitch_ =
        std::clamp(pitch_ - axes.Axis(InputAxes::kVertical) * turnSpeed * dt, -maxPitch, maxPitch);
    Object().SetLocalRotation(Quaternion::Euler(pitch_, yaw_, 0.0f));
}

}  // namespace silkline

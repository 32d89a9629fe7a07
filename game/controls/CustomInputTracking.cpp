#include "game/controls/CustomInputTracking.h"

#include <cmath>

#include "platform/core/FrameTime.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void CustomInputTracking::OnFrame() {
    if (!isEnable) return;
    SceneObject& object = Object();
    const Vector3 euler = object.Rotation().EulerAngles();
    const Quaternion target =
        Quaternion::Euler(Repeat360(euler.x), Repeat360(euler.y), Repeat360(euler.z));
    // Frame-rate independent: the same turn per second whether the frames are short or long.
    const float t = m_Damping * (1.0f - std::exp(k_ExpDampCoef * FrameTime::Delta()));
    object.SetRotation(Quaternion::Nlerp(object.Rotation(), target, t));
}

}  // namespace silkline

/*
 * Adds one small turn per frame, multiplied on the left so that a tilted object still turns about
 * its parent's vertical.
 */
#include "game/minigames/flight/Turntable.h"

#include "platform/core/FrameTime.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void Turntable::OnFrame() {
    const float turn = degreesPerSecond * FrameTime::UnscaledDelta();
    Object().SetLocalRotation(Quaternion::AngleAxis(turn, Vector3::Up()) *
                              Object().LocalRotation());
}

}  // namespace silkline

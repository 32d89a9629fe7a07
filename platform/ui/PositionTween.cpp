/*
 * Writes the object's local position, interpolated between the two ends, on each Apply.
 */
#include "platform/ui/PositionTween.h"

#include "platform/core/SceneObject.h"

namespace silkline {

void PositionTween::Apply(float amount) {
    Object().SetLocalPosition(Vector3::Lerp(from, to, amount));
}

}  // namespace silkline

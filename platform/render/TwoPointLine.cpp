/*
 * Keeps each endpoint as given and applies the object's transform only on reading, so a
 * local-space line follows its object without new SetPoint calls.
 */
#include "platform/render/TwoPointLine.h"

#include "platform/core/SceneObject.h"

namespace silkline {

void TwoPointLine::SetPoint(int index, const Vector3& point) {
    if (index == 0) {
        start = point;
    } else if (index == 1) {
        end = point;
    }
}

Vector3 TwoPointLine::WorldPoint(int index) const {
    const Vector3 point = Point(index);
    return useWorldSpace ? point : Object().TransformPoint(point);
}

}  // namespace silkline

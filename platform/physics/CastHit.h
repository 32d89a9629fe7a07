#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace silkline {

class CollisionVolume;

// Where a ray or a swept shape first met a volume. For a sweep, `point` is where the shapes
// touch and `distance` how far the shape travelled before it did.
struct CastHit {
    Vector3 point;
    // The surface normal at the point, unit length, facing the caster.
    Vector3 normal;
    float distance = 0.0f;
    // The volume hit; its object and that object's components are one step away.
    Ref<CollisionVolume> volume;
};

}  // namespace silkline

#pragma once

#include "platform/core/Vector3.h"

namespace silkline {

// A half-line in world space: where it starts and the way it goes. The direction is kept as given;
// makers of rays (a camera's viewport ray, say) hand out unit directions, so that distances along
// the ray are world units.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    constexpr Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace silkline

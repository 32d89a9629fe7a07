#pragma once

#include <string>

#include "platform/core/Vector3.h"

namespace silkline {

// How one part of a posed object stands in a pose, relative to where it stood at rest: moved by
// `offset` (local units), turned by `eulerAngles` (degrees, after its rest rotation) and scaled
// by `scale` (times its rest scale). `part` is a path of child names below the posed object
// ("Arm/Hand"); empty for the object itself.
struct PartPose {
    std::string part;
    Vector3 offset;
    Vector3 eulerAngles;
    Vector3 scale = Vector3::One();
};

}  // namespace silkline

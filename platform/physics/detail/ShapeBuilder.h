#pragma once

// Turns a volume's fields into Bullet shapes: boxes, spheres, capsules, triangle meshes, and a
// plane's two halves. Private to the module (it speaks Bullet).

#include <string>

#include "platform/core/Vector3.h"
#include "platform/physics/VolumeShape.h"
#include "platform/physics/detail/WorldEntries.h"

namespace silkline::physics {

// Makes the entry's shape from its volume's fields at the object's scale; false (with a warning)
// when the fields describe nothing that can be built, leaving the entry without a shape.
bool BuildShape(VolumeEntry& entry, const VolumeShape& wanted, const Vector3& scale);

// "the BoxVolume of 'crate'", for log lines.
std::string Describe(const VolumeEntry& entry);

}  // namespace silkline::physics

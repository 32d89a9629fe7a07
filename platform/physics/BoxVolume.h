#pragma once

#include "platform/physics/CollisionVolume.h"

namespace silkline {

// A box around the volume's centre, axis-aligned in its object's local space.
class BoxVolume : public CollisionVolume {
public:
    // Full size along each local axis, before the object's scale.
    Vector3 size = Vector3::One();

    BoxVolume() = default;
    BoxVolume(const BoxVolume&) = default;

    VolumeShape Shape() const override;
};

}  // namespace silkline

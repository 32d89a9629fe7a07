#pragma once

#include "platform/physics/CollisionVolume.h"

namespace silkline {

// A ball around the volume's centre. A non-uniform object scale uses its largest axis.
class SphereVolume : public CollisionVolume {
public:
    float radius = 0.5f;

    SphereVolume() = default;
    SphereVolume(const SphereVolume&) = default;

    VolumeShape Shape() const override;
};

}  // namespace silkline

#pragma once

#include "platform/physics/CollisionVolume.h"

namespace silkline {

// A capsule around the volume's centre: a cylinder with a half ball at each end, lying along
// one local axis. The shape of a walking body.
class CapsuleVolume : public CollisionVolume {
public:
    float radius = 0.5f;
    // From the tip of one cap to the tip of the other; never less than the diameter.
    float height = 2.0f;
    // 0 along x, 1 along y (upright), 2 along z.
    int axis = 1;

    CapsuleVolume() = default;
    CapsuleVolume(const CapsuleVolume&) = default;

    VolumeShape Shape() const override;
};

}  // namespace silkline

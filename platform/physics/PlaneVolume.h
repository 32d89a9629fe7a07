#pragma once

#include "platform/physics/CollisionVolume.h"

namespace silkline {

// A flat floor through the volume's centre, endless for a game's purposes (ten kilometres
// across): everything on the far side of `normal` is solid, fifty metres deep. It never moves
// with a body.
class PlaneVolume : public CollisionVolume {
public:
    // In local space; need not be unit length.
    Vector3 normal = Vector3::Up();

    PlaneVolume() = default;
    PlaneVolume(const PlaneVolume&) = default;

    VolumeShape Shape() const override;
};

}  // namespace silkline

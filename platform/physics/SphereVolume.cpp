/*
 * Describes the ball by its kind and current radius, before scaling.
 */
#include "platform/physics/SphereVolume.h"

namespace silkline {

VolumeShape SphereVolume::Shape() const {
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::Sphere;
    shape.radius = radius;
    return shape;
}

}  // namespace silkline

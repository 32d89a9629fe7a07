/*
 * Hands the physics world a capsule by unscaled radius, tip-to-tip height and axis number.
 */
#include "platform/physics/CapsuleVolume.h"

namespace silkline {

VolumeShape CapsuleVolume::Shape() const {
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::Capsule;
    shape.radius = radius;
    shape.height = height;
    shape.axis = axis;
    return shape;
}

}  // namespace silkline

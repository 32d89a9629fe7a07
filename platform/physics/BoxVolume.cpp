/*
 * Hands the physics world a box by its full, unscaled size.
 */
#include "platform/physics/BoxVolume.h"

namespace silkline {

VolumeShape BoxVolume::Shape() const {
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::Box;
    shape.extent = size;
    return shape;
}

}  // namespace silkline

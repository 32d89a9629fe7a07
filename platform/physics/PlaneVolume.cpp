/*
 * Describes the plane by its kind and normal, leaving other fields default.
 */
#include "platform/physics/PlaneVolume.h"

namespace silkline {

VolumeShape PlaneVolume::Shape() const {
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::Plane;
    shape.extent = normal;
    return shape;
}

}  // namespace silkline

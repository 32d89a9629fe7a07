#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Vector3.h"

namespace silkline {

// What a collision volume looks like, in its object's local space before scaling. The physics
// world compares this with what it built last and rebuilds the volume when a field changed, so
// designers and scripts may change a radius or a size at any time.
struct VolumeShape {
    enum class Kind { Box, Sphere, Capsule, Mesh, Plane };

    Kind kind = Kind::Box;
    // Box: full size along each axis. Plane: the normal.
    Vector3 extent = Vector3::One();
    float radius = 0.5f;
    // Capsule: the whole length from cap to cap, along `axis` (0 x, 1 y, 2 z).
    float height = 2.0f;
    int axis = 1;
    // Mesh: shared, immutable geometry; a new mesh is a new pointer.
    std::shared_ptr<const std::vector<Vector3>> vertices;
    std::shared_ptr<const std::vector<uint32_t>> triangles;

    // Convex shapes can move with a body; meshes and planes only stand still.
    bool IsConvex() const { return kind != Kind::Mesh && kind != Kind::Plane; }

    bool operator==(const VolumeShape& o) const {
        return kind == o.kind && extent.x == o.extent.x && extent.y == o.extent.y &&
               extent.z == o.extent.z && radius == o.radius && height == o.height &&
               axis == o.axis && vertices == o.vertices && triangles == o.triangles;
    }
};

}  // namespace silkline

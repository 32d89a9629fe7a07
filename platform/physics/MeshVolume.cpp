/*
 * Holds triangle geometry behind shared pointers to const vectors, which Shape hands out without
 * copying.
 */
#include "platform/physics/MeshVolume.h"

namespace silkline {

void MeshVolume::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles) {
    // A new vector replaces the old one, so a shape handed out earlier keeps its geometry.
    vertices_ = std::make_shared<const std::vector<Vector3>>(std::move(vertices));
    triangles_ = std::make_shared<const std::vector<uint32_t>>(std::move(triangles));
}

VolumeShape MeshVolume::Shape() const {
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::Mesh;
    shape.vertices = vertices_;
    shape.triangles = triangles_;
    return shape;
}

}  // namespace silkline

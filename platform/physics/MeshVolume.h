#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/CollisionVolume.h"

namespace silkline {

// A fixed surface of triangles (terrain, a ramp, a street's kerb). It never moves with a body:
// on an object that carries one it still stands where the object stood when it was built.
// Copies of the component share the geometry, which is never changed in place.
class MeshVolume : public CollisionVolume {
public:
    MeshVolume() = default;
    MeshVolume(const MeshVolume&) = default;

    // Three indices into `vertices` per triangle; a triangle with an index out of range is
    // dropped with a warning when the world builds the volume.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles);
    size_t VertexCount() const { return vertices_ ? vertices_->size() : 0; }
    size_t TriangleCount() const { return triangles_ ? triangles_->size() / 3 : 0; }

    VolumeShape Shape() const override;

private:
    std::shared_ptr<const std::vector<Vector3>> vertices_;
    std::shared_ptr<const std::vector<uint32_t>> triangles_;
};

}  // namespace silkline

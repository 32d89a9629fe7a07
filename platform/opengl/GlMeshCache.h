#pragma once

#include <memory>
#include <unordered_map>

namespace silkline {

class MeshGeometry;

// Vertex and index buffers of the meshes drawn so far, made on first draw. A mesh is immutable
// once shared, so it is uploaded once; buffers of meshes that nobody holds any more are deleted
// at the next Collect.
class GlMeshCache {
public:
    struct Buffers {
        unsigned int vertexArray = 0;
        unsigned int vertexBuffer = 0;
        unsigned int indexBuffer = 0;
        // The sphere around every vertex, in the mesh's own space, for culling.
        float centre[3] = {0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Bound and ready to draw.
    const Buffers& Bind(const std::shared_ptr<const MeshGeometry>& mesh);
    // Made if need be, without binding: for the bounds.
    const Buffers& Get(const std::shared_ptr<const MeshGeometry>& mesh);
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const MeshGeometry> mesh;
        Buffers buffers;
    };
    static void Release(Buffers& buffers);

    std::unordered_map<const MeshGeometry*, Entry> entries_;
};

}  // namespace silkline

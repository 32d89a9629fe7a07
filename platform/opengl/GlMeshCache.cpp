/*
 * Uploads each mesh to GL buffers on first use and hands back the same buffers afterwards,
 * together with a bounding sphere. Entries are keyed by the mesh's address but hold it only
 * weakly, so the cache never keeps a mesh alive. Get and Bind therefore check that the address
 * still belongs to the same mesh, and Collect removes the entries whose mesh is gone.
 */
#include "platform/opengl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/opengl/GlVertexLayout.h"
#include "platform/render/MeshGeometry.h"

namespace silkline {

static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "the vertex layout below is 8 floats");

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries_)
        Release(entry.buffers);
}

void GlMeshCache::Release(Buffers& buffers) {
    glDeleteBuffers(1, &buffers.vertexBuffer);
    glDeleteBuffers(1, &buffers.indexBuffer);
    glDeleteVertexArrays(1, &buffers.vertexArray);
    buffers = {};
}

// A hit touches no GL state. The reference stays good while other meshes are added, but not once
// Release or an erase takes its entry.
const GlMeshCache::Buffers& GlMeshCache::Get(const std::shared_ptr<const MeshGeometry>& mesh) {
    auto it = entries_.find(mesh.get());
    if (it != entries_.end() && it->second.mesh.lock() == mesh) return it->second.buffers;
    return Bind(mesh);
}

const GlMeshCache::Buffers& GlMeshCache::Bind(const std::shared_ptr<const MeshGeometry>& mesh) {
    auto it = entries_.find(mesh.get());
    // A new mesh can be allocated at a freed one's address; the weak pointer then no longer locks
    // to it, and the old buffers must go before the new ones take the key.
    if (it != entries_.end() && it->second.mesh.lock() != mesh) {
        Release(it->second.buffers);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry entry;
        entry.mesh = mesh;
        Buffers& b = entry.buffers;
        const Vector3 low = mesh->BoundsMin(), high = mesh->BoundsMax();
        const Vector3 centre = (low + high) * 0.5f;
        b.centre[0] = centre.x;
        b.centre[1] = centre.y;
        b.centre[2] = centre.z;
        // Half the box's diagonal reaches its corners: bounds (0, 0, 0) to (2, 4, 4) give centre
        // (1, 2, 2) and radius 3.
        b.radius = Vector3::Distance(low, high) * 0.5f;
        glGenVertexArrays(1, &b.vertexArray);
        glBindVertexArray(b.vertexArray);
        glGenBuffers(1, &b.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                     mesh->vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &b.indexBuffer);
        // The vertex array records this binding, so it must be bound first; later draws then need
        // only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        GlVertexLayout::Apply(sizeof(MeshVertex), {{3, offsetof(MeshVertex, position)},
                                                   {3, offsetof(MeshVertex, normal)},
                                                   {2, offsetof(MeshVertex, u)}});
        it = entries_.emplace(mesh.get(), entry).first;
    } else {
        glBindVertexArray(it->second.buffers.vertexArray);
    }
    return it->second.buffers;
}

void GlMeshCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Release(it->second.buffers);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace silkline

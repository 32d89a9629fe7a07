/*
 * Builds indexed triangle meshes: basic shapes centred on the origin, and combinations of existing
 * meshes. A builder adds vertices, then triangles that refer to them by index, then calls
 * ClosePart, which turns the indices added since the previous part into a new one. Flat shapes go
 * through AddFace, while the round ones lay out their own grids. For positive sizes, triangles (a,
 * b, c) are wound so that cross(b - a, c - a) points outwards, along the normals.
 */
#include "platform/render/MeshGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"

namespace silkline {

namespace {

std::shared_ptr<MeshGeometry> Named(const char* name) {
    auto mesh = std::make_shared<MeshGeometry>();
    mesh->name = name;
    return mesh;
}

// A rectangle of the surface spanned from `corner` by `across` (u) and `up` (v), facing along
// cross(up, across), i.e. towards the side from which `across` runs right and `up` runs up in a
// left-handed view.
void AddFace(MeshGeometry& mesh, const Vector3& corner, const Vector3& across, const Vector3& up,
             int divisionsU = 1, int divisionsV = 1) {
    const Vector3 normal = Vector3::Cross(up, across).Normalized();
    // Taken before the vertices are added, because indices count from the start of the mesh and
    // earlier faces may already be in it.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // Both loops include their end: n cells need n + 1 lines of vertices, so 2 x 1 divisions make
    // 6 vertices and 4 triangles.
    for (int j = 0; j <= divisionsV; ++j) {
        for (int i = 0; i <= divisionsU; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(divisionsU);
            const float v = static_cast<float>(j) / static_cast<float>(divisionsV);
            mesh.AddVertex({corner + across * u + up * v, normal, u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(divisionsU + 1);
    for (int j = 0; j < divisionsV; ++j) {
        for (int i = 0; i < divisionsU; ++i) {
            // With divisionsU = 2 a row holds 3 vertices, so in an empty mesh the cell i = 1, j =
            // 0 gets a = 1, b = 4, c = 5 and d = 2.
            const uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            const uint32_t b = a + row;      // above a
            const uint32_t c = a + row + 1;  // above and right
            const uint32_t d = a + 1;        // right
            mesh.AddTriangle(a, b, c);
            mesh.AddTriangle(a, c, d);
        }
    }
}

}  // namespace

uint32_t MeshGeometry::AddVertex(const MeshVertex& vertex) {
    vertices.push_back(vertex);
    return static_cast<uint32_t>(vertices.size() - 1);
}

// The order of the corners decides which side faces out.
void MeshGeometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// Parts cover the index list without gaps, so a new one starts where the last ended: after a part
// of 36 indices, 6 more give {36, 6}. With nothing new no part is added, which keeps empty parts
// from taking up a material number.
void MeshGeometry::ClosePart() {
    const uint32_t start = parts.empty() ? 0u : parts.back().firstIndex + parts.back().indexCount;
    const uint32_t end = static_cast<uint32_t>(indices.size());
    if (end > start) parts.push_back({start, end - start});
}

// Walks all vertices on every call, as BoundsMax does; nothing is cached. It starts from a real
// vertex, since starting from zero would wrongly include the origin.
Vector3 MeshGeometry::BoundsMin() const {
    if (vertices.empty()) return Vector3::Zero();
    Vector3 low = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
               std::min(low.z, v.position.z)};
    }
    return low;
}

Vector3 MeshGeometry::BoundsMax() const {
    if (vertices.empty()) return Vector3::Zero();
    Vector3 high = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                std::max(high.z, v.position.z)};
    }
    return high;
}

// Each face brings four vertices of its own, 24 in all, because the three faces meeting at a
// corner need different normals there.
std::shared_ptr<const MeshGeometry> MeshGeometry::Box(const Vector3& size) {
    auto mesh = Named("Box");
    const Vector3 h = size * 0.5f;
    const Vector3 x(size.x, 0, 0), y(0, size.y, 0), z(0, 0, size.z);
    // Each face seen from outside: `across` to the right, `up` upwards.
    AddFace(*mesh, Vector3(-h.x, -h.y, -h.z), x, y);  // front, facing -z
    // Seen from behind, right is -x, so the face starts at the +x corner and runs back.
    AddFace(*mesh, Vector3(h.x, -h.y, h.z), -x, y);   // back, facing +z
    AddFace(*mesh, Vector3(h.x, -h.y, -h.z), z, y);   // right, facing +x
    AddFace(*mesh, Vector3(-h.x, -h.y, h.z), -z, y);  // left, facing -x
    AddFace(*mesh, Vector3(-h.x, h.y, -h.z), x, z);   // top, facing +y
    AddFace(*mesh, Vector3(-h.x, -h.y, h.z), x, -z);  // bottom, facing -y
    mesh->ClosePart();
    return mesh;
}

std::shared_ptr<const MeshGeometry> MeshGeometry::Plane(float width, float depth, int divisions) {
    auto mesh = Named("Plane");
    // At least one cell, since AddFace divides by the count.
    const int cells = std::max(1, divisions);
    // Spanned by x and z, which makes it face +y.
    AddFace(*mesh, Vector3(-width * 0.5f, 0.0f, -depth * 0.5f), Vector3(width, 0, 0),
            Vector3(0, 0, depth), cells, cells);
    mesh->ClosePart();
    return mesh;
}

// Stands in the xy plane and faces -z, like the front of Box.
std::shared_ptr<const MeshGeometry> MeshGeometry::Quad(float width, float height) {
    auto mesh = Named("Quad");
    AddFace(*mesh, Vector3(-width * 0.5f, -height * 0.5f, 0.0f), Vector3(width, 0, 0),
            Vector3(0, height, 0));
    mesh->ClosePart();
    return mesh;
}

std::shared_ptr<const MeshGeometry> MeshGeometry::Sphere(float radius, int segments, int rings) {
    auto mesh = Named("Sphere");
    // Three segments and two rings are the fewest that still enclose a volume.
    const int around = std::max(3, segments);
    const int down = std::max(2, rings);
    // Rings from the north pole (v = 1) to the south pole (v = 0); a seam column is repeated so
    // that u runs 0..1 around.
    for (int r = 0; r <= down; ++r) {
        const float v = 1.0f - static_cast<float>(r) / static_cast<float>(down);
        const float polar = static_cast<float>(r) / static_cast<float>(down) * kPi;
        for (int s = 0; s <= around; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(around);
            const float azimuth = u * 2.0f * kPi;
            // Already of unit length, so it serves as the normal and, times the radius, as the
            // position.
            const Vector3 normal(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                                 std::sin(polar) * std::cos(azimuth));
            mesh->AddVertex({normal * radius, normal, u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(around + 1);
    // At a pole a whole ring of vertices shares one point, so one of the two triangles of each
    // cell there would have no area and is left out. With 4 segments and 3 rings that leaves 4 + 8
    // + 4 = 16 triangles.
    for (int r = 0; r < down; ++r) {
        for (int s = 0; s < around; ++s) {
            const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            const uint32_t b = a + 1;
            const uint32_t c = a + row;
            const uint32_t d = c + 1;
            // a is above c; going round with s turns from +z towards +x.
            if (r != 0) mesh->AddTriangle(a, c, b);
            if (r != down - 1) mesh->AddTriangle(b, c, d);
        }
    }
    mesh->ClosePart();
    return mesh;
}

std::shared_ptr<const MeshGeometry> MeshGeometry::Cylinder(float radius, float height,
                                                           int segments) {
    auto mesh = Named("Cylinder");
    const int around = std::max(3, segments);
    const float top = height * 0.5f;
    const uint32_t side = static_cast<uint32_t>(mesh->vertices.size());
    // Vertices go in as bottom and top pairs, hence the step of 2 in the triangle loop. The last
    // pair repeats the first position with u = 1, so the texture does not run backwards across the
    // final segment.
    for (int s = 0; s <= around; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(around);
        const float azimuth = u * 2.0f * kPi;
        const Vector3 normal(std::sin(azimuth), 0.0f, std::cos(azimuth));
        mesh->AddVertex({normal * radius + Vector3(0, -top, 0), normal, u, 0.0f});
        mesh->AddVertex({normal * radius + Vector3(0, top, 0), normal, u, 1.0f});
    }
    for (int s = 0; s < around; ++s) {
        const uint32_t a = side + static_cast<uint32_t>(s) * 2;  // bottom
        const uint32_t b = a + 1;                                // top
        const uint32_t c = a + 2;                                // next bottom
        const uint32_t d = a + 3;                                // next top
        mesh->AddTriangle(a, c, b);
        mesh->AddTriangle(b, c, d);
    }
    // The caps repeat the rim because their normals point along y; sharing the side's vertices
    // would shade the edge as if it were rounded.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? top : -top;
        const Vector3 normal(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
        const uint32_t centre = mesh->AddVertex({Vector3(0, y, 0), normal, 0.5f, 0.5f});
        const uint32_t rim = static_cast<uint32_t>(mesh->vertices.size());
        for (int s = 0; s <= around; ++s) {
            const float azimuth = static_cast<float>(s) / static_cast<float>(around) * 2.0f * kPi;
            const float sx = std::sin(azimuth), cz = std::cos(azimuth);
            // Fits the disc into the texture square: azimuth 0 gives (0.5, 1) and a quarter turn
            // gives (1, 0.5).
            mesh->AddVertex(
                {Vector3(sx * radius, y, cz * radius), normal, 0.5f + sx * 0.5f, 0.5f + cz * 0.5f});
        }
        for (int s = 0; s < around; ++s) {
            const uint32_t a = rim + static_cast<uint32_t>(s);
            // Seen from below the rim runs the other way round, so the bottom cap swaps two
            // corners to face down.
            if (cap == 0) {
                mesh->AddTriangle(centre, a, a + 1);
            } else {
                mesh->AddTriangle(centre, a + 1, a);
            }
        }
    }
    // Side and caps form a single part and so take one material.
    mesh->ClosePart();
    return mesh;
}

// Each piece becomes one part, whatever parts it had itself. Null pieces and pieces without
// triangles add none, so later pieces move down to lower part numbers.
std::shared_ptr<const MeshGeometry> MeshGeometry::Combine(const std::vector<Piece>& pieces,
                                                          std::string name) {
    auto mesh = std::make_shared<MeshGeometry>();
    mesh->name = std::move(name);
    for (const Piece& piece : pieces) {
        if (!piece.mesh) continue;
        // Shifts the piece's indices past the vertices already there: after a box of 24 vertices,
        // index 5 of the next piece becomes 29.
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        // Copied by value because the source mesh is const and may be shared. Moving a vertex
        // leaves its normal valid, so only the position changes.
        for (MeshVertex vertex : piece.mesh->vertices) {
            vertex.position += piece.offset;
            mesh->vertices.push_back(vertex);
        }
        for (uint32_t index : piece.mesh->indices)
            mesh->indices.push_back(base + index);
        mesh->ClosePart();
    }
    return mesh;
}

}  // namespace silkline

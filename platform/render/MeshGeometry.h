#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace silkline {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    // Texture coordinates, (0, 0) at the image's bottom left.
    float u = 0.0f;
    float v = 0.0f;
};

// Triangles in an object's local space. Every triangle (a, b, c) is wound so that
// cross(b - a, c - a) points out of the surface, along its normal. A mesh has one or more
// parts (ranges of its indices); a drawable's material i covers part i, and materials past the
// last part draw the last part again.
//
// The procedural shapes are centred on the origin, one unit across unless told otherwise, with
// texture coordinates that cover the image once per face (sides of a cylinder and the sphere:
// once around).
class MeshGeometry {
public:
    struct Part {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Part> parts;

    static std::shared_ptr<const MeshGeometry> Box(const Vector3& size = Vector3::One());
    // Lies in x-z, facing up (+y), `divisions` cells along each side.
    static std::shared_ptr<const MeshGeometry> Plane(float width = 10.0f, float depth = 10.0f,
                                                     int divisions = 10);
    static std::shared_ptr<const MeshGeometry> Sphere(float radius = 0.5f, int segments = 24,
                                                      int rings = 16);
    // Upright along y, with caps.
    static std::shared_ptr<const MeshGeometry> Cylinder(float radius = 0.5f, float height = 2.0f,
                                                        int segments = 24);
    // Lies in x-y, facing the viewer that looks along +z (its normal is -z).
    static std::shared_ptr<const MeshGeometry> Quad(float width = 1.0f, float height = 1.0f);

    // The meshes as parts of one, each moved by its offset: a body and a face that take
    // materials of their own.
    struct Piece {
        std::shared_ptr<const MeshGeometry> mesh;
        Vector3 offset;
    };
    static std::shared_ptr<const MeshGeometry> Combine(const std::vector<Piece>& pieces,
                                                       std::string name = "Combined");

    size_t TriangleCount() const { return indices.size() / 3; }
    // Smallest and largest corner of the box around every vertex (zero for an empty mesh).
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

    // Appends a triangle of existing vertices / a vertex, returning its index.
    uint32_t AddVertex(const MeshVertex& vertex);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Ends the current part: every index added since the last one belongs to it.
    void ClosePart();
};

}  // namespace silkline

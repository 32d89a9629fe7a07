/*
 * Builds the stock shapes and checks their geometry by calculation instead of comparing stored
 * vertices. A table pairs each shape with its expected size and volume, and one test runs the same
 * checks over the table: indices, normals, winding, extent and enclosed volume. Separate tests
 * cover the facing of the flat shapes and the layout that results when pieces are combined.
 */
#include "platform/render/MeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/MathUtil.h"

namespace silkline {
namespace {

// The volume enclosed by the triangles, positive when they face outwards.
float SignedVolume(const MeshGeometry& mesh) {
    float volume = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3& a = mesh.vertices[mesh.indices[i]].position;
        const Vector3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vector3& c = mesh.vertices[mesh.indices[i + 2]].position;
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a sixth of
        // this product. Over a closed mesh the parts outside the shape cancel, so the origin need
        // not lie inside it.
        volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
    }
    return volume;
}

// The mesh is made through a function so that it is built inside the test, under its trace name,
// and not during static initialisation.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<const MeshGeometry>()> make;
    Vector3 size;
    // Enclosed volume of a closed shape; 0 for open ones.
    float volume;
};

const ShapeCase kShapes[] = {
    {"box",
     [] {
         return MeshGeometry::Box({1, 2, 3});
     },
     {1, 2, 3},
     6.0f},
    {"plane", [] { return MeshGeometry::Plane(4, 6, 3); }, {4, 0, 6}, 0.0f},
    {"quad", [] { return MeshGeometry::Quad(2, 1); }, {2, 1, 0}, 0.0f},
    {"sphere",
     [] { return MeshGeometry::Sphere(0.5f, 48, 32); },
     {1, 1, 1},
     4.0f / 3.0f * kPi * 0.125f},
    {"cylinder",
     [] { return MeshGeometry::Cylinder(0.5f, 2.0f, 48); },
     {1, 2, 1},
     kPi * 0.25f * 2.0f},
};

TEST(MeshGeometryTest, ShapesAreWoundOutwardsWithUnitNormalsAndTheirSize) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto mesh = shape.make();
        // An empty mesh would pass the loops below without checking anything.
        ASSERT_GT(mesh->TriangleCount(), 0u);
        ASSERT_EQ(mesh->parts.size(), 1u);
        EXPECT_EQ(mesh->parts[0].indexCount, mesh->indices.size());
        // This has to stop the test on failure, because the triangle loop uses these indices
        // without a check.
        for (uint32_t index : mesh->indices)
            ASSERT_LT(index, mesh->vertices.size());
        for (const MeshVertex& v : mesh->vertices)
            EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const MeshVertex& a = mesh->vertices[mesh->indices[i]];
            const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
            const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
            // The cross product points to the side the winding faces, and its length is twice the
            // triangle's area, so zero length means a collapsed triangle. The summed vertex
            // normals give the intended outward side.
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << i / 3;
            ASSERT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0.0f)
                << "triangle " << i / 3 << " faces inwards";
        }
        const Vector3 extent = mesh->BoundsMax() - mesh->BoundsMin();
        EXPECT_NEAR(extent.x, shape.size.x, 1e-4f);
        EXPECT_NEAR(extent.y, shape.size.y, 1e-4f);
        EXPECT_NEAR(extent.z, shape.size.z, 1e-4f);
        if (shape.volume > 0.0f) {
            // Flat facets enclose slightly less than the curved solid. A 48-sided prism of radius
            // 0.5 and height 2 holds about 1.566 against 1.571, which the tolerance allows; a much
            // coarser shape would fail.
            EXPECT_NEAR(SignedVolume(*mesh), shape.volume, 0.01f);
        }
    }
}

TEST(MeshGeometryTest, PlaneFacesUpAndQuadFacesTheViewer) {
    auto plane = MeshGeometry::Plane();
    for (const MeshVertex& v : plane->vertices)
        EXPECT_EQ(v.normal, Vector3(0, 1, 0));
    auto quad = MeshGeometry::Quad();
    for (const MeshVertex& v : quad->vertices)
        EXPECT_EQ(v.normal, Vector3(0, 0, -1));
}

TEST(MeshGeometryTest, CombinedPiecesBecomePartsInOrder) {
    auto body = MeshGeometry::Box();
    auto head = MeshGeometry::Sphere(0.3f, 8, 6);
    auto combined = MeshGeometry::Combine({{body, {}}, {head, {0, 1, 0}}});
    ASSERT_EQ(combined->parts.size(), 2u);
    EXPECT_EQ(combined->parts[0].indexCount, body->indices.size());
    // Both parts live in one index list, so the second begins where the first ends.
    EXPECT_EQ(combined->parts[1].firstIndex, body->indices.size());
    EXPECT_EQ(combined->parts[1].indexCount, head->indices.size());
    EXPECT_EQ(combined->vertices.size(), body->vertices.size() + head->vertices.size());
    // The head has radius 0.3 and its centre is raised by 1, which puts the top at 1.3.
    EXPECT_NEAR(combined->BoundsMax().y, 1.3f, 1e-4f);
    // The head's indices point at the head's vertices.
    for (uint32_t i = combined->parts[1].firstIndex; i < combined->indices.size(); ++i)
        EXPECT_GE(combined->indices[i], body->vertices.size());
}

}  // namespace
}  // namespace silkline

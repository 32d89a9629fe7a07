// The shapes: what Bullet is given for each kind of volume, at its object's scale. A volume is
// built again whenever its fields or its scale change.

#include "platform/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"

namespace silkline::physics {

namespace {

// A plane is built as a slab this wide and deep (half sizes): float precision still gives
// contacts to a tenth of a millimetre at its far edges.
constexpr float kPlaneHalfWidth = 5000.0f;
constexpr float kPlaneHalfDepth = 50.0f;

float AxisOf(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

bool BuildMesh(VolumeEntry& entry, const VolumeShape& wanted, const Vector3& scale) {
    const auto* vertices = wanted.vertices.get();
    const auto* triangles = wanted.triangles.get();
    size_t dropped = 0;
    if (vertices && triangles) {
        entry.meshVertices.reserve(vertices->size());
        for (const Vector3& v : *vertices)
            entry.meshVertices.push_back(ToBt(Vector3::Scale(v, scale)));
        for (size_t i = 0; i + 2 < triangles->size(); i += 3) {
            uint32_t a = (*triangles)[i], b = (*triangles)[i + 1], c = (*triangles)[i + 2];
            if (a >= vertices->size() || b >= vertices->size() || c >= vertices->size()) {
                ++dropped;
                continue;
            }
            entry.meshIndices.insert(
                entry.meshIndices.end(),
                {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
        }
    }
    if (dropped > 0) {
        Log::Warning("Physics: " + Describe(entry) + " drops " + std::to_string(dropped) +
                     " triangle(s) with a vertex index out of range");
    }
    if (entry.meshIndices.empty()) {
        Log::Warning("Physics: " + Describe(entry) + " has no triangles and is left out");
        return false;
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(entry.meshIndices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(entry.meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(entry.meshVertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(entry.meshVertices.data());
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    entry.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
    entry.meshArrays->addIndexedMesh(part, PHY_INTEGER);
    entry.shape = std::make_unique<btBvhTriangleMeshShape>(entry.meshArrays.get(), true);
    return true;
}

}  // namespace

std::string Describe(const VolumeEntry& entry) {
    const CollisionVolume* volume = entry.volume.Get();
    if (!volume) return "a volume";
    return "the " + volume->TypeName() + " of '" + volume->Object().Name() + "'";
}

bool BuildShape(VolumeEntry& entry, const VolumeShape& wanted, const Vector3& scale) {
    entry.shape.reset();
    entry.queryShape.reset();
    entry.shapeOffset = btTransform::getIdentity();
    entry.meshArrays.reset();
    entry.meshVertices.clear();
    entry.meshIndices.clear();
    entry.built = wanted;
    entry.builtScale = scale;
    entry.hasShape = true;
    switch (wanted.kind) {
        case VolumeShape::Kind::Box: {
            Vector3 half = Abs(Vector3::Scale(wanted.extent, scale)) * 0.5f;
            half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                    std::max(half.z, kMinExtent)};
            entry.shape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case VolumeShape::Kind::Sphere: {
            float s = std::max({scale.x, scale.y, scale.z});
            entry.shape =
                std::make_unique<btSphereShape>(std::max(std::fabs(wanted.radius) * s, kMinExtent));
            break;
        }
        case VolumeShape::Kind::Capsule: {
            int axis = std::clamp(wanted.axis, 0, 2);
            float across = 0.0f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, AxisOf(scale, i));
            float radius = std::max(std::fabs(wanted.radius) * across, kMinExtent);
            float length = std::fabs(wanted.height) * AxisOf(scale, axis);
            float cylinder = std::max(length - 2.0f * radius, 0.0f);
            if (axis == 0) {
                entry.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 1) {
                entry.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            } else {
                entry.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            }
            break;
        }
        case VolumeShape::Kind::Plane: {
            // Normals go through the inverse scale.
            Vector3 n = wanted.extent;
            n = {scale.x > 0 ? n.x / scale.x : n.x, scale.y > 0 ? n.y / scale.y : n.y,
                 scale.z > 0 ? n.z / scale.z : n.z};
            if (n.SqrMagnitude() < 1e-12f) {
                Log::Warning("Physics: " + Describe(entry) + " has no normal and is left out");
                return false;
            }
            // Contacts meet a slab whose top face is the plane: Bullet's own endless plane
            // gives boxes that land on it a lopsided push (they spin and drift), while box
            // against box is exact, and a slab this size is endless for a game's purposes.
            // Rays and sweeps meet the endless plane, which is exact for them, where the
            // slab's sheer size would cost them precision.
            n = n.Normalized();
            entry.queryShape = std::make_unique<btStaticPlaneShape>(ToBt(n), 0.0f);
            entry.shape = std::make_unique<btBoxShape>(
                btVector3(kPlaneHalfWidth, kPlaneHalfDepth, kPlaneHalfWidth));
            entry.shapeOffset = btTransform(ToBt(Quaternion::FromToRotation(Vector3::Up(), n)),
                                            ToBt(n * -kPlaneHalfDepth));
            break;
        }
        case VolumeShape::Kind::Mesh:
            return BuildMesh(entry, wanted, scale);
    }
    return true;
}

}  // namespace silkline::physics

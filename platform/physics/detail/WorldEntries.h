#pragma once

// What the physics world keeps of each volume and body, and how a Bullet object leads back to
// it. Private to the module: this header includes Bullet, whose include path only the module's
// own sources have, so nothing above the module can compile against it.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CollisionVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/physics/VolumeShape.h"

namespace silkline::physics {

// The smallest extent a volume is built with: Bullet's shapes break down at zero size.
constexpr float kMinExtent = 1e-4f;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

struct Pose {
    Vector3 position;
    Quaternion rotation;

    bool operator==(const Pose& o) const {
        return position == o.position && rotation == o.rotation;
    }
};

inline Pose PoseOf(const SceneObject& object) {
    return {object.Position(), object.Rotation()};
}

inline btTransform TransformOf(const Pose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

enum class Motion { Fixed, Kinematic, Dynamic };

// What the pair filter and the queries know of a Bullet object: told apart by its user index.
// A plane is two objects: an exact endless plane that rays and sweeps see, and a slab that the
// contacts see (see BuildShape).
enum ObjectKind { kVolumeObject = 1, kBodyObject = 2, kQueryObject = 3 };

struct BodyEntry;

struct VolumeEntry {
    uint64_t serial = 0;
    Ref<CollisionVolume> volume;
    // The object it belongs to, compared only, never followed: the pair filter runs inside
    // Bullet where no reference may be taken.
    const void* owner = nullptr;
    int layer = 0;
    bool trigger = false;
    // Built from these (or found unbuildable, with `shape` empty); rebuilt when they change.
    VolumeShape built;
    Vector3 builtScale;
    bool hasShape = false;
    std::unique_ptr<btCollisionShape> shape;
    // Where the shape sits relative to the volume's centre.
    btTransform shapeOffset = btTransform::getIdentity();
    // Planes only: what queries see instead of `shape`, and its object.
    std::unique_ptr<btCollisionShape> queryShape;
    std::unique_ptr<btCollisionObject> queryObject;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    // Standalone volumes (fixed solids and triggers) have an object of their own; a body's
    // solid volumes are children of its compound.
    std::unique_ptr<btCollisionObject> object;
    Motion motion = Motion::Fixed;
    Pose lastPose;
    BodyEntry* body = nullptr;
    int childIndex = -1;
};

struct BodyEntry {
    uint64_t serial = 0;
    Ref<SimulatedBody> body;
    const void* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<VolumeEntry*> children;
    bool kinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    bool needsRebuild = true;
    // The pose last written to the object (dynamic) or taken from it (kinematic).
    Pose pose;
    btVector3 keptVelocity{0, 0, 0};
    btVector3 keptAngularVelocity{0, 0, 0};
};

// One side of a pair, as the pair filter and the queries see it.
struct Side {
    Motion motion = Motion::Fixed;
    bool trigger = false;
    const void* owner = nullptr;
    bool known = false;
    // Seen by contacts only, or by queries only (the two halves of a plane).
    bool contactsOnly = false;
    bool queriesOnly = false;

    static Side Of(const btCollisionObject* object) {
        Side side;
        if (!object) return side;
        const int kind = object->getUserIndex();
        if (kind == kVolumeObject || kind == kQueryObject) {
            auto* entry = static_cast<VolumeEntry*>(object->getUserPointer());
            side.motion = entry->motion;
            side.trigger = entry->trigger;
            side.owner = entry->owner;
            side.known = true;
            side.queriesOnly = kind == kQueryObject;
            side.contactsOnly = kind == kVolumeObject && entry->queryShape != nullptr;
        } else if (kind == kBodyObject) {
            auto* entry = static_cast<BodyEntry*>(object->getUserPointer());
            side.motion = entry->kinematic ? Motion::Kinematic : Motion::Dynamic;
            side.owner = entry->owner;
            side.known = true;
        }
        return side;
    }
};

// The volume that a Bullet object stands for; for a body, the child at `childIndex`.
inline VolumeEntry* VolumeOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kVolumeObject || object->getUserIndex() == kQueryObject) {
        return static_cast<VolumeEntry*>(object->getUserPointer());
    }
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyEntry*>(object->getUserPointer());
        if (body->children.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) childIndex = 0;
        return body->children[static_cast<size_t>(childIndex)];
    }
    return nullptr;
}

}  // namespace silkline::physics

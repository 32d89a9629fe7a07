#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/CallGuard.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/SimulatedBody.h"

namespace silkline {

namespace {

// Solids closer than this count as touching: Bullet keeps contact points a little apart, and a
// resting box hovers within its margin of the floor.
constexpr float kTouchDistance = 0.01f;
// The smallest extent a volume is built with: Bullet's shapes break down at zero size.
constexpr float kMinExtent = 1e-4f;
// A plane is built as a slab this wide and deep (half sizes): float precision still gives
// contacts to a tenth of a millimetre at its far edges.
constexpr float kPlaneHalfWidth = 5000.0f;
constexpr float kPlaneHalfDepth = 50.0f;

// Bullet's pools of contact manifolds and collision algorithms are written through in full when
// the world is made: 4096 of each by default, over 4 MB held from the first volume to the end of
// the game. The game's scenes keep a few dozen pairs touching; a pool that runs out takes more
// from the heap, so a smaller one changes nothing of what the world does.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float AxisOf(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

struct Pose {
    Vector3 position;
    Quaternion rotation;

    bool operator==(const Pose& o) const {
        return position == o.position && rotation == o.rotation;
    }
};

Pose PoseOf(const SceneObject& object) {
    return {object.Position(), object.Rotation()};
}

btTransform TransformOf(const Pose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

enum class Motion { Fixed, Kinematic, Dynamic };

// What the pair filter and the queries know of a Bullet object: told apart by its user index.
// A plane is two objects: an exact endless plane that rays and sweeps see, and a slab that the
// contacts see (see BuildShape).
enum ObjectKind { kVolumeObject = 1, kBodyObject = 2, kQueryObject = 3 };

}  // namespace

struct PhysicsWorld::Impl {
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

    // Bullet's own view of a pair: whether the broadphase should keep it at all.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                     btBroadphaseProxy* proxy1) const override {
            return Meet(Side::Of(static_cast<btCollisionObject*>(proxy0->m_clientObject)),
                        Side::Of(static_cast<btCollisionObject*>(proxy1->m_clientObject)));
        }
    };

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

    static bool Meet(const Side& a, const Side& b) {
        if (!a.known || !b.known) return false;
        if (a.queriesOnly || b.queriesOnly) return false;
        if (a.owner == b.owner) return false;
        if (a.trigger && b.trigger) return false;
        if (a.trigger || b.trigger) return a.motion != Motion::Fixed || b.motion != Motion::Fixed;
        return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
    }

    // The volume that a Bullet object stands for; for a body, the child at `childIndex`.
    static VolumeEntry* VolumeOf(const btCollisionObject* object, int childIndex) {
        if (!object) return nullptr;
        if (object->getUserIndex() == kVolumeObject || object->getUserIndex() == kQueryObject) {
            return static_cast<VolumeEntry*>(object->getUserPointer());
        }
        if (object->getUserIndex() == kBodyObject) {
            auto* body = static_cast<BodyEntry*>(object->getUserPointer());
            if (body->children.empty()) return nullptr;
            if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size()))
                childIndex = 0;
            return body->children[static_cast<size_t>(childIndex)];
        }
        return nullptr;
    }

    struct PairState {
        VolumeEntry* a = nullptr;
        VolumeEntry* b = nullptr;
        bool trigger = false;
        float depth = 0.0f;
        Vector3 point;
        // From b towards a.
        Vector3 normal;
    };

    explicit Impl(const Runtime& owner) : runtime(owner) {
        dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver,
                                                          &configuration);
        world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world->getPairCache()->setOverlapFilterCallback(&filter);
        // Fixed volumes keep their bounds until they are moved, when the world updates them.
        world->setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& [serial, body] : bodies)
            TearDownBody(*body);
        for (auto& [serial, volume] : volumes)
            TearDownStandalone(*volume);
        volumes.clear();
        bodies.clear();
        world.reset();
        dispatcher.reset();
    }

    // ---------------------------------------------------------------- registration

    void AddVolume(CollisionVolume& volume) {
        if (volume.serial_ != 0) return;
        auto entry = std::make_unique<VolumeEntry>();
        entry->serial = nextSerial++;
        entry->volume = Ref<CollisionVolume>(volume);
        entry->owner = &volume.Object();
        volume.serial_ = entry->serial;
        volumes[entry->serial] = std::move(entry);
        structureDirty = true;
    }

    void RemoveVolume(CollisionVolume& volume) {
        auto it = volumes.find(volume.serial_);
        if (it == volumes.end()) return;
        VolumeEntry& entry = *it->second;
        if (BodyEntry* body = entry.body) {
            // The compound points at this volume's shape: the body goes first.
            TearDownBody(*body);
            body->needsRebuild = true;
        }
        TearDownStandalone(entry);
        volumes.erase(it);
        structureDirty = true;
    }

    void AddBody(SimulatedBody& body) {
        if (body.serial_ != 0) return;
        auto entry = std::make_unique<BodyEntry>();
        entry->serial = nextSerial++;
        entry->body = Ref<SimulatedBody>(body);
        entry->owner = &body.Object();
        body.serial_ = entry->serial;
        bodies[entry->serial] = std::move(entry);
        structureDirty = true;
    }

    void RemoveBody(SimulatedBody& body) {
        auto it = bodies.find(body.serial_);
        if (it == bodies.end()) return;
        TearDownBody(*it->second);
        bodies.erase(it);
        structureDirty = true;
    }

    // ---------------------------------------------------------------- building

    void TearDownStandalone(VolumeEntry& entry) {
        if (entry.object) {
            world->removeCollisionObject(entry.object.get());
            entry.object.reset();
        }
        if (entry.queryObject) {
            world->removeCollisionObject(entry.queryObject.get());
            entry.queryObject.reset();
        }
    }

    void TearDownBody(BodyEntry& body) {
        if (body.rigid) {
            body.keptVelocity = body.rigid->getLinearVelocity();
            body.keptAngularVelocity = body.rigid->getAngularVelocity();
            world->removeRigidBody(body.rigid.get());
            body.rigid.reset();
        }
        body.compound.reset();
        for (VolumeEntry* child : body.children) {
            child->body = nullptr;
            child->childIndex = -1;
        }
        body.children.clear();
    }

    static std::string Describe(const VolumeEntry& entry) {
        const CollisionVolume* volume = entry.volume.Get();
        if (!volume) return "a volume";
        return "the " + volume->TypeName() + " of '" + volume->Object().Name() + "'";
    }

    // Makes the entry's shape from its volume's fields at the object's scale; false (with a
    // warning) when the fields describe nothing that can be built.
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
                entry.shape = std::make_unique<btSphereShape>(
                    std::max(std::fabs(wanted.radius) * s, kMinExtent));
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

    // The world pose of a standalone volume: its object's, moved by the scaled centre.
    static Pose VolumePose(const CollisionVolume& volume, const Vector3& scale) {
        const SceneObject& object = volume.Object();
        Pose pose = PoseOf(object);
        pose.position += pose.rotation * Vector3::Scale(volume.center, scale);
        return pose;
    }

    void BuildStandalone(VolumeEntry& entry, Motion motion) {
        TearDownStandalone(entry);
        entry.motion = motion;
        if (!entry.shape) return;
        const CollisionVolume& volume = *entry.volume;
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(entry.shape.get());
        int flags = motion == Motion::Fixed ? btCollisionObject::CF_STATIC_OBJECT
                                            : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->setUserIndex(kVolumeObject);
        object->setUserPointer(&entry);
        entry.lastPose = VolumePose(volume, entry.builtScale);
        object->setWorldTransform(TransformOf(entry.lastPose) * entry.shapeOffset);
        object->setInterpolationWorldTransform(object->getWorldTransform());
        // Fixed solids sleep: nothing about them changes unless they are moved. Triggers and
        // moving volumes stay awake so that their pairs are checked every step.
        if (motion == Motion::Fixed && !entry.trigger) {
            object->setActivationState(ISLAND_SLEEPING);
        } else {
            object->setActivationState(DISABLE_DEACTIVATION);
        }
        entry.object = std::move(object);
        world->addCollisionObject(entry.object.get());
        if (entry.queryShape) {
            auto query = std::make_unique<btCollisionObject>();
            query->setCollisionShape(entry.queryShape.get());
            query->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            query->setUserIndex(kQueryObject);
            query->setUserPointer(&entry);
            query->setWorldTransform(TransformOf(entry.lastPose));
            query->setActivationState(ISLAND_SLEEPING);
            entry.queryObject = std::move(query);
            world->addCollisionObject(entry.queryObject.get());
        }
    }

    void BuildBody(BodyEntry& body, std::vector<VolumeEntry*> children) {
        TearDownBody(body);
        body.needsRebuild = false;
        SimulatedBody& component = *body.body;
        body.kinematic = component.kinematic;
        body.useGravity = component.useGravity;
        body.mass = component.mass > 0.0f ? component.mass : 1.0f;
        body.pose = PoseOf(component.Object());
        if (children.empty()) return;

        const Vector3 scale = Abs(component.Object().LossyScale());
        body.compound = std::make_unique<btCompoundShape>();
        for (VolumeEntry* child : children) {
            btTransform local = btTransform(btQuaternion::getIdentity(),
                                            ToBt(Vector3::Scale(child->volume->center, scale))) *
                                child->shapeOffset;
            child->body = &body;
            child->childIndex = static_cast<int>(body.children.size());
            child->motion = body.kinematic ? Motion::Kinematic : Motion::Dynamic;
            body.compound->addChildShape(local, child->shape.get());
            body.children.push_back(child);
        }

        btVector3 inertia(0, 0, 0);
        float mass = body.kinematic ? 0.0f : body.mass;
        if (!body.kinematic) body.compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.compound.get(), inertia);
        info.m_startWorldTransform = TransformOf(body.pose);
        info.m_friction = component.friction;
        info.m_restitution = component.bounciness;
        info.m_linearDamping = std::clamp(component.linearDamping, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(component.angularDamping, 0.0f, 1.0f);
        body.rigid = std::make_unique<btRigidBody>(info);
        body.rigid->setUserIndex(kBodyObject);
        body.rigid->setUserPointer(&body);
        if (body.kinematic) {
            body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
            body.rigid->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body.rigid->setLinearVelocity(body.keptVelocity);
            body.rigid->setAngularVelocity(body.keptAngularVelocity);
        }
        if (!body.useGravity) {
            body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        world->addRigidBody(body.rigid.get());
        if (!body.useGravity) body.rigid->setGravity(btVector3(0, 0, 0));
    }

    // ---------------------------------------------------------------- the step

    // Brings Bullet's view up to date with the components: new, removed and changed volumes
    // and bodies, and objects that scripts moved.
    void Sync() {
        structureDirty = false;
        movingStandalone.clear();
        std::map<uint64_t, std::vector<VolumeEntry*>> wantedChildren;
        for (auto& [serial, body] : bodies) {
            SimulatedBody* component = body->body.Get();
            if (!component) continue;
            wantedChildren[serial];
            bool changed = component->kinematic != body->kinematic ||
                           component->useGravity != body->useGravity ||
                           (component->mass > 0.0f ? component->mass : 1.0f) != body->mass;
            if (changed) body->needsRebuild = true;
        }

        for (auto& [serial, entryPtr] : volumes) {
            VolumeEntry& entry = *entryPtr;
            CollisionVolume* volume = entry.volume.Get();
            if (!volume) continue;
            const SceneObject& object = volume->Object();
            entry.layer = volume->layer >= 0 && volume->layer < 32 ? volume->layer : 0;
            const VolumeShape wanted = volume->Shape();
            const Vector3 scale = Abs(object.LossyScale());
            const bool shapeChanged =
                !entry.hasShape || !(wanted == entry.built) || !(scale == entry.builtScale);
            const bool triggerChanged = volume->trigger != entry.trigger;

            // Its body: the enabled body on its own object, if any.
            BodyEntry* body = nullptr;
            if (SimulatedBody* found = object.Find<SimulatedBody>()) {
                auto it = bodies.find(found->serial_);
                if (it != bodies.end()) body = it->second.get();
            }
            const bool child = !volume->trigger && wanted.IsConvex() && body;
            const Motion motion =
                body ? (body->body->kinematic ? Motion::Kinematic : Motion::Dynamic)
                     : Motion::Fixed;

            if (shapeChanged || triggerChanged) {
                if (BodyEntry* old = entry.body) {
                    old->needsRebuild = true;
                    TearDownBody(*old);
                }
                TearDownStandalone(entry);
                entry.trigger = volume->trigger;
                if (shapeChanged) BuildShape(entry, wanted, scale);
            }

            if (child) {
                if (entry.object) TearDownStandalone(entry);
                if (entry.shape) wantedChildren[body->serial].push_back(&entry);
                if (entry.body != body) {
                    if (BodyEntry* old = entry.body) {
                        old->needsRebuild = true;
                        TearDownBody(*old);
                    }
                    body->needsRebuild = true;
                }
                continue;
            }
            if (BodyEntry* old = entry.body) {
                old->needsRebuild = true;
                TearDownBody(*old);
            }
            if (!entry.object || entry.motion != motion) {
                if (entry.shape) BuildStandalone(entry, motion);
            } else {
                FollowObject(entry, *volume);
            }
            if (entry.object && entry.motion != Motion::Fixed) movingStandalone.push_back(&entry);
        }

        for (auto& [serial, body] : bodies) {
            SimulatedBody* component = body->body.Get();
            if (!component) continue;
            std::vector<VolumeEntry*>& children = wantedChildren[serial];
            if (body->needsRebuild || children != body->children) {
                BuildBody(*body, children);
            }
            if (!body->rigid) continue;
            Pose pose = PoseOf(component->Object());
            if (body->kinematic) {
                // The body follows its object; Bullet derives its velocity from the move.
                body->pose = pose;
                body->rigid->setWorldTransform(TransformOf(pose));
            } else if (!(pose == body->pose)) {
                // A script moved a dynamic body's object: it goes there at once.
                body->pose = pose;
                body->rigid->setWorldTransform(TransformOf(pose));
                body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
                body->rigid->activate(true);
            }
            if (!body->kinematic) {
                if (component->velocityPending_) {
                    body->rigid->setLinearVelocity(ToBt(component->pendingVelocity_));
                    body->rigid->activate(true);
                }
                if (component->pendingImpulse_.SqrMagnitude() > 0.0f) {
                    body->rigid->applyCentralImpulse(ToBt(component->pendingImpulse_));
                    body->rigid->activate(true);
                }
            }
            component->velocityPending_ = false;
            component->pendingImpulse_ = Vector3::Zero();
        }
    }

    // A standalone volume, built: it follows its object if a script moved it.
    void FollowObject(VolumeEntry& entry, const CollisionVolume& volume) {
        Pose pose = VolumePose(volume, entry.builtScale);
        if (pose == entry.lastPose) return;
        entry.lastPose = pose;
        entry.object->setWorldTransform(TransformOf(pose) * entry.shapeOffset);
        world->updateSingleAabb(entry.object.get());
        if (entry.queryObject) {
            entry.queryObject->setWorldTransform(TransformOf(pose));
            world->updateSingleAabb(entry.queryObject.get());
        }
    }

    // Before a query: what moves (the bodies, and the volumes that ride on their objects) goes
    // where its object stands now. Between two steps a walker or a pull moves the player's
    // capsule, and a ray cast from inside it would otherwise meet it where the last step left
    // it. Only when something moved since the last look; the next step then finds it in place.
    void SyncMoved() {
        // A full sync places the bodies too, but leaves Bullet's bounds of the kinematic ones to
        // the step: the query needs them now.
        const bool rebuilt = structureDirty;
        if (rebuilt) Sync();
        if (!rebuilt && runtime.TransformChanges() == seenTransformChanges) return;
        for (auto& [serial, body] : bodies) {
            SimulatedBody* component = body->body.Get();
            if (!component || !body->rigid) continue;
            const Pose pose = PoseOf(component->Object());
            const bool moved = !(pose == body->pose);
            if (!moved && !rebuilt) continue;
            if (moved) {
                // As the step's sync would: a kinematic body follows, a dynamic one is put there.
                body->pose = pose;
                body->rigid->setWorldTransform(TransformOf(pose));
                if (!body->kinematic) {
                    body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
                    body->rigid->activate(true);
                }
            }
            world->updateSingleAabb(body->rigid.get());
        }
        if (!rebuilt) {
            for (VolumeEntry* entry : movingStandalone) {
                const CollisionVolume* volume = entry->volume.Get();
                if (volume && entry->object) FollowObject(*entry, *volume);
            }
        }
        seenTransformChanges = runtime.TransformChanges();
    }

    void Step(float seconds) {
        Sync();
        world->stepSimulation(seconds, 0);

        for (auto& [serial, body] : bodies) {
            SimulatedBody* component = body->body.Get();
            if (!component || !body->rigid) continue;
            component->velocity_ = FromBt(body->rigid->getLinearVelocity());
            component->angularVelocity_ = FromBt(body->rigid->getAngularVelocity());
            if (body->kinematic || !body->rigid->isActive()) continue;
            const btTransform& t = body->rigid->getWorldTransform();
            SceneObject& object = component->Object();
            object.SetPosition(FromBt(t.getOrigin()));
            object.SetRotation(FromBt(t.getRotation()));
            body->pose = PoseOf(object);
        }
        // Everything stands where the world has it; what the listeners move counts again.
        seenTransformChanges = runtime.TransformChanges();

        DeliverContacts(FindBeganContacts());
    }

    // ---------------------------------------------------------------- contacts

    using PairKey = std::pair<uint64_t, uint64_t>;

    std::map<PairKey, PairState> FindTouchingPairs() {
        std::map<PairKey, PairState> touching;
        const int manifolds = dispatcher->getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                VolumeEntry* a = VolumeOf(manifold->getBody0(), point.m_index0);
                VolumeEntry* b = VolumeOf(manifold->getBody1(), point.m_index1);
                if (!a || !b || a == b) continue;
                const bool trigger = a->trigger || b->trigger;
                const float depth = point.getDistance();
                if (trigger ? depth >= 0.0f : depth > kTouchDistance) continue;
                Vector3 normal = FromBt(point.m_normalWorldOnB);
                if (a->serial > b->serial) {
                    std::swap(a, b);
                    normal = -normal;
                }
                PairKey key{a->serial, b->serial};
                auto [it, inserted] = touching.try_emplace(key);
                if (inserted || depth < it->second.depth) {
                    it->second = {
                        a,
                        b,
                        trigger,
                        depth,
                        FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                        normal};
                }
            }
        }
        return touching;
    }

    struct Delivery {
        Ref<SceneObject> target;
        Contact contact;
        bool trigger = false;
    };

    std::vector<Delivery> FindBeganContacts() {
        std::map<PairKey, PairState> now = FindTouchingPairs();
        std::vector<Delivery> deliveries;
        for (const auto& [key, pair] : now) {
            if (touchingBefore.count(key)) continue;
            CollisionVolume* a = pair.a->volume.Get();
            CollisionVolume* b = pair.b->volume.Get();
            if (!a || !b) continue;
            deliveries.push_back({Ref<SceneObject>(a->Object()),
                                  {Ref<CollisionVolume>(a), Ref<CollisionVolume>(b),
                                   b->Object().Tag(), pair.point, pair.normal},
                                  pair.trigger});
            deliveries.push_back({Ref<SceneObject>(b->Object()),
                                  {Ref<CollisionVolume>(b), Ref<CollisionVolume>(a),
                                   a->Object().Tag(), pair.point, -pair.normal},
                                  pair.trigger});
        }
        touchingBefore.clear();
        for (const auto& [key, pair] : now)
            touchingBefore.insert(key);
        return deliveries;
    }

    static void DeliverContacts(const std::vector<Delivery>& deliveries) {
        for (const Delivery& delivery : deliveries) {
            SceneObject* target = delivery.target.Get();
            if (!target) continue;
            std::vector<Ref<Component>> listeners;
            for (ContactListener* listener : target->FindAll<ContactListener>()) {
                if (auto* component = dynamic_cast<Component*>(listener))
                    listeners.emplace_back(*component);
            }
            for (const Ref<Component>& ref : listeners) {
                Component* component = ref.Get();
                if (!component || !component->IsActiveAndEnabled()) continue;
                auto* listener = dynamic_cast<ContactListener*>(component);
                if (!listener) continue;
                const char* what = delivery.trigger ? "OnTriggerEntered" : "OnCollisionBegan";
                // As the frame loop does: one failing listener costs its own call only.
                CallGuard::Run(*component, what, [&] {
                    if (delivery.trigger) {
                        listener->OnTriggerEntered(delivery.contact);
                    } else {
                        listener->OnCollisionBegan(delivery.contact);
                    }
                });
            }
        }
    }

    // ---------------------------------------------------------------- queries

    struct ClosestRay : btCollisionWorld::RayResultCallback {
        btVector3 from, to;
        uint32_t layerMask = kAllLayers;
        bool includeTriggers = false;
        // The caster, compared only.
        const void* ignore = nullptr;
        VolumeEntry* hit = nullptr;
        btVector3 normal{0, 0, 0};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            Side side = Side::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return side.known && !side.contactsOnly && (includeTriggers || !side.trigger) &&
                   (!ignore || side.owner != ignore);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                                 bool normalInWorldSpace) override {
            int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            VolumeEntry* entry = VolumeOf(result.m_collisionObject, child);
            if (!entry || !(layerMask & (1u << entry->layer))) {
                return m_closestHitFraction;
            }
            btScalar fraction = result.m_hitFraction;
            btVector3 hitNormal = normalInWorldSpace
                                      ? result.m_hitNormalLocal
                                      : result.m_collisionObject->getWorldTransform().getBasis() *
                                            result.m_hitNormalLocal;
            RefineBoxHit(*entry, *result.m_collisionObject, from, to, fraction, hitNormal);
            if (fraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = fraction;
            m_collisionObject = result.m_collisionObject;
            hit = entry;
            normal = hitNormal;
            return m_closestHitFraction;
        }
    };

    // Where a segment from `from` to `to` enters a box of half sizes `half` at `transform`, as a
    // share of the segment, with the face's normal; false when it misses, or starts inside.
    static bool CutBox(const btVector3& half, const btTransform& transform, const btVector3& from,
                       const btVector3& to, btScalar& fraction, btVector3& normal) {
        const btTransform inverse = transform.inverse();
        const btVector3 origin = inverse(from);
        const btVector3 delta = inverse(to) - origin;
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(delta[i]) < 1e-12f) {
                if (origin[i] < -half[i] || origin[i] > half[i]) return false;
                continue;
            }
            btScalar near = (-half[i] - origin[i]) / delta[i];
            btScalar far = (half[i] - origin[i]) / delta[i];
            btScalar faceSide = -1;
            if (near > far) {
                std::swap(near, far);
                faceSide = 1;
            }
            if (near > enter) {
                enter = near;
                axis = i;
                side = faceSide;
            }
            exit = std::min(exit, far);
        }
        if (axis < 0 || enter > exit || enter < 0 || enter > 1) return false;
        btVector3 local(0, 0, 0);
        local[axis] = side;
        fraction = enter;
        normal = transform.getBasis() * local;
        return true;
    }

    // Bullet finds a ray's way into a convex shape by iteration, which lands within a
    // thousandth of the size of the shape: fine for a crate, a hand's breadth off on a tower.
    // Boxes (the buildings, the crates) are cut exactly, by their slabs.
    static void RefineBoxHit(const VolumeEntry& entry, const btCollisionObject& object,
                             const btVector3& from, const btVector3& to, btScalar& fraction,
                             btVector3& normal) {
        if (!entry.shape || entry.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return;
        btTransform transform = object.getWorldTransform();
        if (entry.body && entry.body->compound && entry.childIndex >= 0) {
            transform = transform * entry.body->compound->getChildTransform(entry.childIndex);
        }
        const btVector3 half =
            static_cast<const btBoxShape*>(entry.shape.get())->getHalfExtentsWithMargin();
        btScalar exact = fraction;
        btVector3 exactNormal;
        if (CutBox(half, transform, from, to, exact, exactNormal)) {
            fraction = exact;
            normal = exactNormal;
        }
    }

    // The ray walks Bullet's bounding-volume trees itself, nearer branches first, and skips
    // every branch that begins beyond the nearest hit so far: a long ray down a street of
    // towers meets a handful of them, not every one whose bounds it crosses. Standalone boxes
    // are cut here; everything else goes through Bullet's test of a single object.
    struct RayWalk {
        btVector3 from, to, inverse;
        std::vector<std::pair<const btDbvtNode*, btScalar>>& stack;

        // Where the segment enters the bounds, as a share of it, or a negative value for a miss.
        btScalar Enter(const btDbvtVolume& bounds) const {
            const btVector3& lo = bounds.Mins();
            const btVector3& hi = bounds.Maxs();
            btScalar enter = 0, exit = 1;
            for (int i = 0; i < 3; ++i) {
                btScalar a = (lo[i] - from[i]) * inverse[i];
                btScalar b = (hi[i] - from[i]) * inverse[i];
                if (a > b) std::swap(a, b);
                enter = std::max(enter, a);
                exit = std::min(exit, b);
                if (enter > exit) return -1;
            }
            return enter;
        }
    };

    void WalkRay(const btDbvtNode* root, RayWalk& walk, ClosestRay& callback) {
        if (!root) return;
        const btTransform fromTransform(btQuaternion::getIdentity(), walk.from);
        const btTransform toTransform(btQuaternion::getIdentity(), walk.to);
        auto& stack = walk.stack;
        stack.clear();
        const btScalar rootEnter = walk.Enter(root->volume);
        if (rootEnter < 0) return;
        stack.emplace_back(root, rootEnter);
        while (!stack.empty()) {
            auto [node, enter] = stack.back();
            stack.pop_back();
            if (enter > callback.m_closestHitFraction) continue;
            if (node->isinternal()) {
                btScalar a = walk.Enter(node->childs[0]->volume);
                btScalar b = walk.Enter(node->childs[1]->volume);
                const btDbvtNode* first = node->childs[0];
                const btDbvtNode* second = node->childs[1];
                if (b >= 0 && (a < 0 || b < a)) {
                    std::swap(a, b);
                    std::swap(first, second);
                }
                // Nearer on top of the stack.
                if (b >= 0) stack.emplace_back(second, b);
                if (a >= 0) stack.emplace_back(first, a);
                continue;
            }
            auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
            if (!callback.needsCollision(proxy)) continue;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const btCollisionShape* shape = object->getCollisionShape();
            if (object->getUserIndex() == kVolumeObject &&
                shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                auto* entry = static_cast<VolumeEntry*>(object->getUserPointer());
                if (!(callback.layerMask & (1u << entry->layer))) continue;
                btScalar fraction = 0;
                btVector3 normal;
                const btVector3 half =
                    static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                if (CutBox(half, object->getWorldTransform(), walk.from, walk.to, fraction,
                           normal) &&
                    fraction <= callback.m_closestHitFraction) {
                    callback.m_closestHitFraction = fraction;
                    callback.m_collisionObject = object;
                    callback.hit = entry;
                    callback.normal = normal;
                }
                continue;
            }
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, shape,
                                            object->getWorldTransform(), callback);
        }
    }

    std::optional<CastHit> CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                   bool includeTriggers, const SceneObject* ignore) {
        SyncMoved();
        if (!(maxDistance > 0.0f) || ray.direction.SqrMagnitude() < 1e-12f) return std::nullopt;
        const float distance = std::isfinite(maxDistance) ? maxDistance : 1e6f;
        const Vector3 direction = ray.direction.Normalized();
        ClosestRay callback;
        callback.from = ToBt(ray.origin);
        callback.to = ToBt(ray.origin + direction * distance);
        callback.layerMask = layerMask;
        callback.includeTriggers = includeTriggers;
        callback.ignore = ignore;
        const btVector3 delta = callback.to - callback.from;
        btVector3 inverse;
        for (int i = 0; i < 3; ++i)
            inverse[i] =
                delta[i] != 0 ? 1 / delta[i] : (std::signbit(delta[i]) ? -1 : 1) * BT_LARGE_FLOAT;
        RayWalk walk{callback.from, callback.to, inverse, rayStack};
        WalkRay(broadphase.m_sets[0].m_root, walk, callback);
        WalkRay(broadphase.m_sets[1].m_root, walk, callback);
        if (!callback.hit) return std::nullopt;
        CastHit hit;
        const float fraction = callback.m_closestHitFraction;
        hit.point = ray.origin + direction * (distance * fraction);
        hit.distance = distance * fraction;
        hit.normal = FromBt(callback.normal.safeNormalize());
        hit.volume = callback.hit->volume;
        return hit;
    }

    // Volumes that stop a walker: solid, not dynamic, not its own.
    static bool StopsWalker(const btCollisionObject* object, const void* ignore) {
        Side side = Side::Of(object);
        return side.known && !side.contactsOnly && !side.trigger &&
               side.motion != Motion::Dynamic && side.owner != ignore;
    }

    struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
        const void* ignore = nullptr;
        VolumeEntry* hit = nullptr;
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return StopsWalker(static_cast<btCollisionObject*>(proxy->m_clientObject), ignore);
        }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            VolumeEntry* entry = VolumeOf(result.m_hitCollisionObject, child);
            if (!entry) return m_closestHitFraction;
            m_closestHitFraction = result.m_hitFraction;
            hit = entry;
            normal = normalInWorldSpace
                         ? result.m_hitNormalLocal
                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                               result.m_hitNormalLocal;
            point = result.m_hitPointLocal;
            return m_closestHitFraction;
        }
    };

    static btCapsuleShape MakeCapsule(float radius, float height) {
        radius = std::max(radius, kMinExtent);
        return btCapsuleShape(radius, std::max(height - 2.0f * radius, 0.0f));
    }

    std::optional<CastHit> CastCapsule(const Vector3& from, const Vector3& to, float radius,
                                       float height, const SceneObject& ignore) {
        SyncMoved();
        const float length = Vector3::Distance(from, to);
        if (length < 1e-7f) return std::nullopt;
        btCapsuleShape capsule = MakeCapsule(radius, height);
        ClosestSweep callback;
        callback.ignore = &ignore;
        btTransform start(btQuaternion::getIdentity(), ToBt(from));
        btTransform end(btQuaternion::getIdentity(), ToBt(to));
        world->convexSweepTest(&capsule, start, end, callback);
        if (!callback.hit) return std::nullopt;
        CastHit hit;
        hit.distance = length * callback.m_closestHitFraction;
        hit.point = FromBt(callback.point);
        hit.normal = FromBt(callback.normal.safeNormalize());
        hit.volume = callback.hit->volume;
        return hit;
    }

    struct Penetrations : btCollisionWorld::ContactResultCallback {
        const void* ignore = nullptr;
        const btCollisionObject* self = nullptr;
        float deepest = 0.0f;
        btVector3 push{0, 0, 0};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return StopsWalker(static_cast<btCollisionObject*>(proxy->m_clientObject), ignore);
        }

        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                 int, const btCollisionObjectWrapper*, int, int) override {
            const float distance = point.getDistance();
            if (distance >= deepest) return 0;
            deepest = distance;
            // The normal points from B towards A; the capsule may be either.
            const bool selfIsA = wrap0->getCollisionObject() == self;
            push = point.m_normalWorldOnB * (selfIsA ? -distance : distance);
            return 0;
        }
    };

    Vector3 SeparateCapsule(const Vector3& center, float radius, float height,
                            const SceneObject& ignore) {
        SyncMoved();
        btCapsuleShape capsule = MakeCapsule(radius, height);
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        Vector3 position = center;
        // One contact at a time, deepest first: a corner between a wall and the floor takes two.
        for (int round = 0; round < 6; ++round) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            Penetrations callback;
            callback.ignore = &ignore;
            callback.self = &probe;
            world->contactTest(&probe, callback);
            if (callback.deepest > -1e-4f) break;
            position += FromBt(callback.push);
        }
        return position;
    }

    btDefaultCollisionConfiguration configuration{PoolSizes()};
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::map<uint64_t, std::unique_ptr<VolumeEntry>> volumes;
    std::map<uint64_t, std::unique_ptr<BodyEntry>> bodies;
    std::set<PairKey> touchingBefore;
    std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack;
    uint64_t nextSerial = 1;
    bool structureDirty = false;

    const Runtime& runtime;
    // Standalone volumes of bodies' objects (triggers, meshes), found by the last full sync.
    std::vector<VolumeEntry*> movingStandalone;
    // The runtime's count of moves when the world last matched the objects.
    uint64_t seenTransformChanges = 0;
};

// ---------------------------------------------------------------- the service

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_shared<Impl>(runtime)) {
    runtime.SetPhysicsWorldStep([weak = std::weak_ptr<Impl>(impl_)](float seconds) {
        if (auto impl = weak.lock()) impl->Step(seconds);
    });
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return Of(Runtime::Current());
}

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
    return runtime.Service<PhysicsWorld>(
        [&runtime] { return std::make_unique<PhysicsWorld>(runtime); });
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world->getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->world->setGravity(ToBt(gravity));
    for (auto& [serial, body] : impl_->bodies) {
        if (body->rigid && !body->useGravity) body->rigid->setGravity(btVector3(0, 0, 0));
    }
}

std::optional<CastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                             bool includeTriggers) {
    return impl_->CastRay(ray, maxDistance, layerMask, includeTriggers, nullptr);
}

std::optional<CastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance,
                                             const SceneObject& ignore, uint32_t layerMask,
                                             bool includeTriggers) {
    return impl_->CastRay(ray, maxDistance, layerMask, includeTriggers, &ignore);
}

std::optional<CastHit> PhysicsWorld::CastCapsule(const Vector3& from, const Vector3& to,
                                                 float radius, float height,
                                                 const SceneObject& ignore) {
    return impl_->CastCapsule(from, to, radius, height, ignore);
}

Vector3 PhysicsWorld::SeparateCapsule(const Vector3& center, float radius, float height,
                                      const SceneObject& ignore) {
    return impl_->SeparateCapsule(center, radius, height, ignore);
}

void PhysicsWorld::Step(float seconds) {
    impl_->Step(seconds);
}

size_t PhysicsWorld::VolumeCount() const {
    return impl_->volumes.size();
}

size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::Add(CollisionVolume& volume) {
    impl_->AddVolume(volume);
}

void PhysicsWorld::Remove(CollisionVolume& volume) {
    impl_->RemoveVolume(volume);
}

void PhysicsWorld::Add(SimulatedBody& body) {
    impl_->AddBody(body);
}

void PhysicsWorld::Remove(SimulatedBody& body) {
    impl_->RemoveBody(body);
}

}  // namespace silkline

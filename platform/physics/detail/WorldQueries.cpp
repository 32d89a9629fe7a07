// The queries: rays (walked through the broadphase nearest first, boxes cut exactly), and the
// capsule sweeps and separations that walkers stand and move by.

#include "platform/physics/detail/WorldQueries.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldEntries.h"

namespace silkline::physics {

namespace {

// The helpers on a ray's or a sweep's way are `inline`: the compiler then folds them into their
// callers, which the ray benchmark counts on.

// Where a segment from `from` to `to` enters a box of half sizes `half` at `transform`, as a
// share of the segment, with the face's normal; false when it misses, or starts inside.
inline bool CutBox(const btVector3& half, const btTransform& transform, const btVector3& from,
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
inline void RefineBoxHit(const VolumeEntry& entry, const btCollisionObject& object,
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

struct ClosestRay : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    uint32_t layerMask = PhysicsWorld::kAllLayers;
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

inline void WalkRay(const btDbvtNode* root, RayWalk& walk, ClosestRay& callback) {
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
            if (CutBox(half, object->getWorldTransform(), walk.from, walk.to, fraction, normal) &&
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

// Volumes that stop a walker: solid, not dynamic, not its own.
inline bool StopsWalker(const btCollisionObject* object, const void* ignore) {
    Side side = Side::Of(object);
    return side.known && !side.contactsOnly && !side.trigger && side.motion != Motion::Dynamic &&
           side.owner != ignore;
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
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          result.m_hitNormalLocal;
        point = result.m_hitPointLocal;
        return m_closestHitFraction;
    }
};

inline btCapsuleShape MakeCapsule(float radius, float height) {
    radius = std::max(radius, kMinExtent);
    return btCapsuleShape(radius, std::max(height - 2.0f * radius, 0.0f));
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

}  // namespace

WorldQueries::WorldQueries(btCollisionWorld& world, btDbvtBroadphase& broadphase)
    : world_(world), broadphase_(broadphase) {}

std::optional<CastHit> WorldQueries::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                             bool includeTriggers, const SceneObject* ignore) {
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
    RayWalk walk{callback.from, callback.to, inverse, rayStack_};
    WalkRay(broadphase_.m_sets[0].m_root, walk, callback);
    WalkRay(broadphase_.m_sets[1].m_root, walk, callback);
    if (!callback.hit) return std::nullopt;
    CastHit hit;
    const float fraction = callback.m_closestHitFraction;
    hit.point = ray.origin + direction * (distance * fraction);
    hit.distance = distance * fraction;
    hit.normal = FromBt(callback.normal.safeNormalize());
    hit.volume = callback.hit->volume;
    return hit;
}

std::optional<CastHit> WorldQueries::CastCapsule(const Vector3& from, const Vector3& to,
                                                 float radius, float height,
                                                 const SceneObject& ignore) {
    const float length = Vector3::Distance(from, to);
    if (length < 1e-7f) return std::nullopt;
    btCapsuleShape capsule = MakeCapsule(radius, height);
    ClosestSweep callback;
    callback.ignore = &ignore;
    btTransform start(btQuaternion::getIdentity(), ToBt(from));
    btTransform end(btQuaternion::getIdentity(), ToBt(to));
    world_.convexSweepTest(&capsule, start, end, callback);
    if (!callback.hit) return std::nullopt;
    CastHit hit;
    hit.distance = length * callback.m_closestHitFraction;
    hit.point = FromBt(callback.point);
    hit.normal = FromBt(callback.normal.safeNormalize());
    hit.volume = callback.hit->volume;
    return hit;
}

Vector3 WorldQueries::SeparateCapsule(const Vector3& center, float radius, float height,
                                      const SceneObject& ignore) {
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
        world_.contactTest(&probe, callback);
        if (callback.deepest > -1e-4f) break;
        position += FromBt(callback.push);
    }
    return position;
}

}  // namespace silkline::physics

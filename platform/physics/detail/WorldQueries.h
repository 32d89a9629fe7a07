#pragma once

// What can be asked of the world between steps: the first volume along a ray, the first solid an
// upright capsule meets along a sweep, and where a capsule stands clear. Private to the module
// (it speaks Bullet). The caller brings what moves to where it stands first (WorldBodies).

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CastHit.h"

namespace silkline::physics {

class WorldQueries {
public:
    // `world` and `broadphase` outlive this.
    WorldQueries(btCollisionWorld& world, btDbvtBroadphase& broadphase);
    WorldQueries(const WorldQueries&) = delete;
    WorldQueries& operator=(const WorldQueries&) = delete;

    // See PhysicsWorld for what each of these selects; `ignore` may be null for a ray.
    std::optional<CastHit> CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                   bool includeTriggers, const SceneObject* ignore);
    std::optional<CastHit> CastCapsule(const Vector3& from, const Vector3& to, float radius,
                                       float height, const SceneObject& ignore);
    Vector3 SeparateCapsule(const Vector3& center, float radius, float height,
                            const SceneObject& ignore);

private:
    btCollisionWorld& world_;
    btDbvtBroadphase& broadphase_;
    // The ray walk's stack, kept so that a ray allocates nothing.
    std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack_;
};

}  // namespace silkline::physics

// The service: Bullet's world with the module's parts around it (the bodies, the contacts, the
// queries), the frame's physics hook, and the step that ties them together.

#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/WorldBodies.h"
#include "platform/physics/detail/WorldEntries.h"
#include "platform/physics/detail/WorldQueries.h"

namespace silkline {

using physics::FromBt;
using physics::ToBt;

namespace {

// Bullet's pools of contact manifolds and collision algorithms are written through in full when
// the world is made: 4096 of each by default, over 4 MB held from the first volume to the end of
// the game. The game's scenes keep a few dozen pairs touching; a pool that runs out takes more
// from the heap, so a smaller one changes nothing of what the world does.
btDefaultCollisionConstructionInfo PoolSizes() {
    // Starts from Bullet's defaults, so that nothing but the two pool sizes differs.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const Runtime& runtime)
        : dispatcher(std::make_unique<btCollisionDispatcher>(&configuration)),
          world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver,
                                                          &configuration)),
          bodies(*world, runtime),
          queries(*world, broadphase) {
        world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world->getPairCache()->setOverlapFilterCallback(&filter);
        // Fixed volumes keep their bounds until they are moved, when the world updates them.
        world->setForceUpdateAllAabbs(false);
    }

    void Step(float seconds) {
        bodies.Sync();
        world->stepSimulation(seconds, 0);
        bodies.WriteBack();
        contacts.DeliverBegan(*dispatcher);
    }

    // Made in this order and taken down in the reverse: the bodies leave the world before it
    // goes, and the world goes before the dispatcher, the filter and the broadphase it uses.
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics::PairFilter filter;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    physics::WorldBodies bodies;
    physics::ContactTracker contacts;
    physics::WorldQueries queries;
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
    impl_->bodies.GravityChanged();
}

std::optional<CastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                             bool includeTriggers) {
    impl_->bodies.SyncMoved();
    return impl_->queries.CastRay(ray, maxDistance, layerMask, includeTriggers, nullptr);
}

std::optional<CastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance,
                                             const SceneObject& ignore, uint32_t layerMask,
                                             bool includeTriggers) {
    impl_->bodies.SyncMoved();
    return impl_->queries.CastRay(ray, maxDistance, layerMask, includeTriggers, &ignore);
}

std::optional<CastHit> PhysicsWorld::CastCapsule(const Vector3& from, const Vector3& to,
                                                 float radius, float height,
                                                 const SceneObject& ignore) {
    impl_->bodies.SyncMoved();
    return impl_->queries.CastCapsule(from, to, radius, height, ignore);
}

Vector3 PhysicsWorld::SeparateCapsule(const Vector3& center, float radius, float height,
                                      const SceneObject& ignore) {
    impl_->bodies.SyncMoved();
    return impl_->queries.SeparateCapsule(center, radius, height, ignore);
}

void PhysicsWorld::Step(float seconds) {
    impl_->Step(seconds);
}

size_t PhysicsWorld::VolumeCount() const {
    return impl_->bodies.VolumeCount();
}

size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.BodyCount();
}

void PhysicsWorld::Add(CollisionVolume& volume) {
    impl_->bodies.Add(volume);
}

void PhysicsWorld::Remove(CollisionVolume& volume) {
    impl_->bodies.Remove(volume);
}

void PhysicsWorld::Add(SimulatedBody& body) {
    impl_->bodies.Add(body);
}

void PhysicsWorld::Remove(SimulatedBody& body) {
    impl_->bodies.Remove(body);
}

}  // namespace silkline

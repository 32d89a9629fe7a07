#include "platform/physics/CollisionVolume.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace silkline {

void CollisionVolume::OnEnabled() {
    PhysicsWorld::Of(GetRuntime()).Add(*this);
}

void CollisionVolume::OnDisabled() {
    // Leaving never creates the world: a volume that never joined one has nothing to take back.
    if (serial_ == 0) return;
    if (PhysicsWorld* world = GetRuntime().FindService<PhysicsWorld>()) world->Remove(*this);
    serial_ = 0;
}

}  // namespace silkline

/*
 * Parks velocity and impulse requests in pending fields, and joins or leaves the physics world as
 * the component is enabled or disabled.
 */
#include "platform/physics/SimulatedBody.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace silkline {

// Serial, velocities and pending requests keep their defaults, so the copy starts unregistered.
SimulatedBody::SimulatedBody(const SimulatedBody& other)
    : Component(other),
      kinematic(other.kinematic),
      mass(other.mass),
      useGravity(other.useGravity),
      friction(other.friction),
      bounciness(other.bounciness),
      linearDamping(other.linearDamping),
      angularDamping(other.angularDamping) {}

void SimulatedBody::SetVelocity(const Vector3& velocity) {
    velocityPending_ = true;
    pendingVelocity_ = velocity;
    velocity_ = velocity;
}

void SimulatedBody::AddImpulse(const Vector3& impulse) {
    // Accumulates: impulses of 2 and 3 along one axis leave 5 pending.
    pendingImpulse_ += impulse;
}

void SimulatedBody::OnEnabled() {
    PhysicsWorld::Of(GetRuntime()).Add(*this);
}

void SimulatedBody::OnDisabled() {
    if (serial_ == 0) return;
    if (PhysicsWorld* world = GetRuntime().FindService<PhysicsWorld>()) world->Remove(*this);
    serial_ = 0;
}

}  // namespace silkline

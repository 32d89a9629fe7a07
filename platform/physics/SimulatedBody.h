#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace silkline {

namespace physics {
class WorldBodies;
}  // namespace physics

// Makes its object a moving body, from the solid convex volumes on the same object.
//   dynamic    the physics world moves it: gravity, pushes, bounces. The object's pose follows the
//              body after every physics step; a script that moves the object teleports the body.
//   kinematic  the object moves it (a script, a tween, a walker); the body follows the object and
//              pushes dynamic bodies out of its way, but nothing pushes it.
// `kinematic` may be changed at any time: the world picks it up at its next step, so clearing it
// lets a resting object fall from where it stands.
class SimulatedBody : public Component {
public:
    bool kinematic = false;
    // In kilograms; dynamic bodies only. 0 or less counts as 1.
    float mass = 1.0f;
    bool useGravity = true;
    float friction = 0.5f;
    float bounciness = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;

    SimulatedBody() = default;
    SimulatedBody(const SimulatedBody& other);

    // As of the last physics step.
    Vector3 Velocity() const { return velocity_; }
    Vector3 AngularVelocity() const { return angularVelocity_; }
    // Takes effect at the next physics step (dynamic bodies).
    void SetVelocity(const Vector3& velocity);
    // A change of momentum (kg m/s) through the centre, applied at the next physics step.
    void AddImpulse(const Vector3& impulse);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // The world keeps its number and hands over the pending changes.
    friend class physics::WorldBodies;

    uint64_t serial_ = 0;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool velocityPending_ = false;
    Vector3 pendingVelocity_;
    Vector3 pendingImpulse_;
};

}  // namespace silkline

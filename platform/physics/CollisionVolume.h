#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/physics/VolumeShape.h"

namespace silkline {

namespace physics {
class WorldBodies;
}  // namespace physics

// The physical extent of an object: what ray casts hit, what bodies bump into, and, as a
// trigger, a zone that reports what enters it and blocks nothing. A volume on an object that
// carries a SimulatedBody moves with that body; any other volume stands where its object stands
// (and follows it, should a script move it).
//
// Volumes take part while they are enabled on a shown object. Their fields may change at any
// time; the physics world picks the change up at its next step.
class CollisionVolume : public Component {
public:
    // The layer that the default ray selection leaves out.
    static constexpr int kIgnoreRaysLayer = 2;

    // Blocks nothing and reports entries (ContactListener::OnTriggerEntered).
    bool trigger = false;
    // Offset of the volume's centre from its object's origin, in local space.
    Vector3 center;
    // 0..31: ray casts select volumes by a mask of layers.
    int layer = 0;

    CollisionVolume(const CollisionVolume& other)
        : Component(other), trigger(other.trigger), center(other.center), layer(other.layer) {}
    ~CollisionVolume() override = default;

    virtual VolumeShape Shape() const = 0;

protected:
    CollisionVolume() = default;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class physics::WorldBodies;
    // The world's number for this volume while it takes part; 0 otherwise.
    uint64_t serial_ = 0;
};

}  // namespace silkline

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CastHit.h"
#include "platform/physics/CollisionVolume.h"

namespace silkline {

class Runtime;
class SceneObject;
class SimulatedBody;

// The runtime's physics service, on Bullet. It steps in the frame's physics step, at the fixed
// step length of scaled time (never while the time scale is 0): it takes up the volumes and
// bodies as they stand, simulates, writes the dynamic bodies' poses back to their objects, and
// then tells the objects' ContactListener components about the contacts that began in that step.
//
// Which pairs meet: a trigger and a solid volume when at least one of the two belongs to a body
// (kinematic or dynamic); two solids when at least one of them is dynamic. Two triggers never
// meet, two fixed volumes never meet, and nothing meets a volume of its own object.
//
// Same volumes, same inputs, same step: same result. Contacts are reported in a fixed order.
class PhysicsWorld {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Every layer but the one for volumes that rays should pass through.
    static constexpr uint32_t kDefaultRayLayers =
        kAllLayers & ~(1u << CollisionVolume::kIgnoreRaysLayer);

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current runtime, made on first use.
    static PhysicsWorld& Current();
    static PhysicsWorld& Of(Runtime& runtime);

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    // The first volume along the ray within `maxDistance` on the selected layers. Triggers are
    // invisible to rays unless asked for: they are zones, not surfaces, and a shot should pass
    // through a fog bank it cannot see.
    //
    // Every query sees the bodies (kinematic or dynamic) and their volumes where their objects
    // stand now, also when a script moved them after the last step, and whatever joined the
    // world since. Fixed volumes that a script moves follow at the next step.
    std::optional<CastHit> CastRay(const Ray& ray, float maxDistance,
                                   uint32_t layerMask = kDefaultRayLayers,
                                   bool includeTriggers = false);
    // The same, passing through the volumes of `ignore`: a ray cast from within its caster (a
    // player's eye inside his capsule) must not stop at the caster.
    std::optional<CastHit> CastRay(const Ray& ray, float maxDistance, const SceneObject& ignore,
                                   uint32_t layerMask = kDefaultRayLayers,
                                   bool includeTriggers = false);

    // An upright capsule (`height` from tip to tip, around its centre) swept from `from` to `to`:
    // the first solid volume that stops it. Volumes of `ignore` and dynamic bodies do not stop
    // it (a walker pushes those), nor do triggers.
    std::optional<CastHit> CastCapsule(const Vector3& from, const Vector3& to, float radius,
                                       float height, const SceneObject& ignore);
    // Where an upright capsule centred at `center` has to go to stand clear of the solids it
    // sinks into (by the same selection as CastCapsule); `center` itself when it is clear.
    Vector3 SeparateCapsule(const Vector3& center, float radius, float height,
                            const SceneObject& ignore);

    // One step of `seconds`; the runtime calls it through its physics hook.
    void Step(float seconds);

    size_t VolumeCount() const;
    size_t BodyCount() const;

private:
    friend class CollisionVolume;
    friend class SimulatedBody;

    void Add(CollisionVolume& volume);
    void Remove(CollisionVolume& volume);
    void Add(SimulatedBody& body);
    void Remove(SimulatedBody& body);

    struct Impl;
    // Shared with the runtime's physics hook, which holds it weakly: a world that is replaced
    // or gone is never stepped.
    std::shared_ptr<Impl> impl_;
};

}  // namespace silkline

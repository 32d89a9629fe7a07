#pragma once

// The volumes and bodies that take part in the world, and Bullet's copy of them kept in step
// with their components: registration, building (standalone objects for fixed solids and
// triggers, one compound rigid body per SimulatedBody), the sync before a step and before a
// query, and the poses written back after a step. Private to the module (it speaks Bullet).

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/CollisionVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/physics/detail/WorldEntries.h"

namespace silkline::physics {

class WorldBodies {
public:
    // `world` and `runtime` outlive this.
    WorldBodies(btDiscreteDynamicsWorld& world, const Runtime& runtime);
    // Takes everything out of the world.
    ~WorldBodies();
    WorldBodies(const WorldBodies&) = delete;
    WorldBodies& operator=(const WorldBodies&) = delete;

    void Add(CollisionVolume& volume);
    void Remove(CollisionVolume& volume);
    void Add(SimulatedBody& body);
    void Remove(SimulatedBody& body);

    size_t VolumeCount() const { return volumes_.size(); }
    size_t BodyCount() const { return bodies_.size(); }

    // Before a step: brings Bullet's view up to date with the components: new, removed and
    // changed volumes and bodies, and objects that scripts moved.
    void Sync();
    // Before a query: what moves goes where its object stands now (see SyncMovedNow). Inline,
    // so that a query in a world where nothing moved costs no call for it.
    void SyncMoved() {
        if (structureDirty_ || runtime_.TransformChanges() != seenTransformChanges_) {
            SyncMovedNow();
        }
    }
    // After a step: the bodies' velocities and the dynamic ones' poses go back to their
    // components and objects.
    void WriteBack();
    // The world's gravity changed: bodies that take none keep none.
    void GravityChanged();

private:
    void SyncMovedNow();
    void TearDownStandalone(VolumeEntry& entry);
    void TearDownBody(BodyEntry& body);
    void BuildStandalone(VolumeEntry& entry, Motion motion);
    void BuildBody(BodyEntry& body, std::vector<VolumeEntry*> children);
    void FollowObject(VolumeEntry& entry, const CollisionVolume& volume);

    btDiscreteDynamicsWorld& world_;
    const Runtime& runtime_;

    std::map<uint64_t, std::unique_ptr<VolumeEntry>> volumes_;
    std::map<uint64_t, std::unique_ptr<BodyEntry>> bodies_;
    uint64_t nextSerial_ = 1;
    bool structureDirty_ = false;
    // Standalone volumes of bodies' objects (triggers, meshes), found by the last full sync.
    std::vector<VolumeEntry*> movingStandalone_;
    // The runtime's count of moves when the world last matched the objects.
    uint64_t seenTransformChanges_ = 0;
};

}  // namespace silkline::physics

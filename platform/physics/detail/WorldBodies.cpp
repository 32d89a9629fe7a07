// The bodies: which volumes and bodies take part, what Bullet is given for them, and how its copy
// follows the components and their objects, before a step, before a query and after a step.

#include "platform/physics/detail/WorldBodies.h"

#include <algorithm>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace silkline::physics {

namespace {

// The world pose of a standalone volume: its object's, moved by the scaled centre. Inline: every
// query after a move asks it of each moving trigger.
inline Pose VolumePose(const CollisionVolume& volume, const Vector3& scale) {
    const SceneObject& object = volume.Object();
    Pose pose = PoseOf(object);
    // The centre is in the object's own space, so it is scaled first and then turned with the
    // object. An unrotated object at x = 5 with scale 2 and a centre at x = 1 puts the volume at x
    // = 7.
    pose.position += pose.rotation * Vector3::Scale(volume.center, scale);
    return pose;
}

}  // namespace

WorldBodies::WorldBodies(btDiscreteDynamicsWorld& world, const Runtime& runtime)
    : world_(world), runtime_(runtime) {}

WorldBodies::~WorldBodies() {
    // Bodies go first, because their compounds hold plain pointers to shapes that the volume
    // entries own. Bullet's world also holds plain pointers, so both loops finish before either
    // map is cleared.
    for (auto& [serial, body] : bodies_)
        TearDownBody(*body);
    for (auto& [serial, volume] : volumes_)
        TearDownStandalone(*volume);
    volumes_.clear();
    bodies_.clear();
}

// ---------------------------------------------------------------- registration

void WorldBodies::Add(CollisionVolume& volume) {
    if (volume.serial_ != 0) return;
    auto entry = std::make_unique<VolumeEntry>();
    // Volumes and bodies draw from one counter that starts at 1, which leaves 0 to mean "never
    // registered". The maps are ordered by serial, so Sync visits volumes in the order they were
    // added and gathers a body's children in the same order each time.
    entry->serial = nextSerial_++;
    entry->volume = Ref<CollisionVolume>(volume);
    entry->owner = &volume.Object();
    volume.serial_ = entry->serial;
    volumes_[entry->serial] = std::move(entry);
    structureDirty_ = true;
}

void WorldBodies::Remove(CollisionVolume& volume) {
    auto it = volumes_.find(volume.serial_);
    if (it == volumes_.end()) return;
    VolumeEntry& entry = *it->second;
    // The body is held in a local because the teardown sets entry.body to null. The body's other
    // volumes are let go as well, and the rebuild flag makes the next Sync gather them into a new
    // compound.
    if (BodyEntry* body = entry.body) {
        // The compound points at this volume's shape: the body goes first.
        TearDownBody(*body);
        body->needsRebuild = true;
    }
    TearDownStandalone(entry);
    volumes_.erase(it);
    // movingStandalone_ may still point at the erased entry. The flag makes the next query run a
    // full Sync, which empties that list before anything reads it.
    structureDirty_ = true;
}

void WorldBodies::Add(SimulatedBody& body) {
    if (body.serial_ != 0) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->serial = nextSerial_++;
    entry->body = Ref<SimulatedBody>(body);
    entry->owner = &body.Object();
    body.serial_ = entry->serial;
    bodies_[entry->serial] = std::move(entry);
    structureDirty_ = true;
}

void WorldBodies::Remove(SimulatedBody& body) {
    auto it = bodies_.find(body.serial_);
    if (it == bodies_.end()) return;
    // The body's volumes keep their shapes and lose only their parent. The next Sync finds no body
    // for them and builds them as fixed standalone objects.
    TearDownBody(*it->second);
    bodies_.erase(it);
    structureDirty_ = true;
}

// ---------------------------------------------------------------- building

void WorldBodies::TearDownStandalone(VolumeEntry& entry) {
    if (entry.object) {
        // The world keeps a plain pointer to the object, so it has to let go before the object is
        // freed.
        world_.removeCollisionObject(entry.object.get());
        entry.object.reset();
    }
    if (entry.queryObject) {
        world_.removeCollisionObject(entry.queryObject.get());
        entry.queryObject.reset();
    }
}

void WorldBodies::TearDownBody(BodyEntry& body) {
    if (body.rigid) {
        // The velocities outlive the Bullet body, so a rebuild in mid-flight does not stop it. A
        // second teardown before the rebuild finds no rigid body and leaves the kept values as
        // they are.
        body.keptVelocity = body.rigid->getLinearVelocity();
        body.keptAngularVelocity = body.rigid->getAngularVelocity();
        world_.removeRigidBody(body.rigid.get());
        body.rigid.reset();
    }
    body.compound.reset();
    // Children point back at this entry and carry an index into the compound just freed, so both
    // are reset here.
    for (VolumeEntry* child : body.children) {
        child->body = nullptr;
        child->childIndex = -1;
    }
    body.children.clear();
}

void WorldBodies::BuildStandalone(VolumeEntry& entry, Motion motion) {
    TearDownStandalone(entry);
    entry.motion = motion;
    // A volume whose fields could not be built gets no Bullet object, so neither contacts nor
    // queries meet it.
    if (!entry.shape) return;
    const CollisionVolume& volume = *entry.volume;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(entry.shape.get());
    int flags = motion == Motion::Fixed ? btCollisionObject::CF_STATIC_OBJECT
                                        : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserIndex(kVolumeObject);
    // Side::Of and VolumeOf cast this pointer according to the user index, so the two must be set
    // as a pair. The address stays good while the volume is registered, because the map owns the
    // entry through a unique_ptr.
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
    world_.addCollisionObject(entry.object.get());
    if (entry.queryShape) {
        auto query = std::make_unique<btCollisionObject>();
        query->setCollisionShape(entry.queryShape.get());
        query->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        query->setUserIndex(kQueryObject);
        query->setUserPointer(&entry);
        // Unlike the contact object above, this one takes no shapeOffset: the query shape sits at
        // the volume's centre itself.
        query->setWorldTransform(TransformOf(entry.lastPose));
        query->setActivationState(ISLAND_SLEEPING);
        entry.queryObject = std::move(query);
        world_.addCollisionObject(entry.queryObject.get());
    }
}

void WorldBodies::BuildBody(BodyEntry& body, std::vector<VolumeEntry*> children) {
    TearDownBody(body);
    body.needsRebuild = false;
    SimulatedBody& component = *body.body;
    body.kinematic = component.kinematic;
    body.useGravity = component.useGravity;
    // A mass of zero or less becomes 1, since Bullet treats zero as immovable. Sync applies the
    // same rule before comparing; with a different rule there, such a body would look changed on
    // every pass.
    body.mass = component.mass > 0.0f ? component.mass : 1.0f;
    body.pose = PoseOf(component.Object());
    // A body without solid volumes has no rigid body. Its kept velocities wait in the entry until
    // a later build has children.
    if (children.empty()) return;

    const Vector3 scale = Abs(component.Object().LossyScale());
    body.compound = std::make_unique<btCompoundShape>();
    for (VolumeEntry* child : children) {
        btTransform local = btTransform(btQuaternion::getIdentity(),
                                        ToBt(Vector3::Scale(child->volume->center, scale))) *
                            child->shapeOffset;
        child->body = &body;
        // The index is taken before the push, and the compound and the list grow together, so one
        // index names the same child in both. VolumeOf and RefineBoxHit rely on that match.
        child->childIndex = static_cast<int>(body.children.size());
        child->motion = body.kinematic ? Motion::Kinematic : Motion::Dynamic;
        body.compound->addChildShape(local, child->shape.get());
        body.children.push_back(child);
    }

    btVector3 inertia(0, 0, 0);
    // Bullet expects zero mass, and with it zero inertia, of a body that the simulation must not
    // push.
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
        // The flag has to be set before addRigidBody, which otherwise gives a dynamic body the
        // world's gravity as it enters.
        body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world_.addRigidBody(body.rigid.get());
    if (!body.useGravity) body.rigid->setGravity(btVector3(0, 0, 0));
}

// ---------------------------------------------------------------- keeping in step

void WorldBodies::Sync() {
    structureDirty_ = false;
    movingStandalone_.clear();
    // Children are gathered over the whole volume pass and bodies are built afterwards, so each
    // compound is made once from its complete list.
    std::map<uint64_t, std::vector<VolumeEntry*>> wantedChildren;
    for (auto& [serial, body] : bodies_) {
        SimulatedBody* component = body->body.Get();
        if (!component) continue;
        wantedChildren[serial];
        bool changed = component->kinematic != body->kinematic ||
                       component->useGravity != body->useGravity ||
                       (component->mass > 0.0f ? component->mass : 1.0f) != body->mass;
        if (changed) body->needsRebuild = true;
    }

    for (auto& [serial, entryPtr] : volumes_) {
        VolumeEntry& entry = *entryPtr;
        CollisionVolume* volume = entry.volume.Get();
        if (!volume) continue;
        const SceneObject& object = volume->Object();
        // Queries test layers with 1u << layer on a 32-bit mask, so only 0 to 31 can be shifted. A
        // layer of 40 or -1 counts as layer 0.
        entry.layer = volume->layer >= 0 && volume->layer < 32 ? volume->layer : 0;
        const VolumeShape wanted = volume->Shape();
        const Vector3 scale = Abs(object.LossyScale());
        const bool shapeChanged =
            !entry.hasShape || !(wanted == entry.built) || !(scale == entry.builtScale);
        const bool triggerChanged = volume->trigger != entry.trigger;

        // Its body: the enabled body on its own object, if any.
        BodyEntry* body = nullptr;
        if (SimulatedBody* found = object.Find<SimulatedBody>()) {
            auto it = bodies_.find(found->serial_);
            if (it != bodies_.end()) body = it->second.get();
        }
        // Only solid, convex volumes join the compound. Triggers and meshes on a body's object
        // stay standalone and follow that object.
        const bool child = !volume->trigger && wanted.IsConvex() && body;
        const Motion motion =
            body ? (body->body->kinematic ? Motion::Kinematic : Motion::Dynamic) : Motion::Fixed;

        if (shapeChanged || triggerChanged) {
            if (BodyEntry* old = entry.body) {
                // The teardown also frees siblings that this loop may already have passed. They
                // are in wantedChildren by then, and the rebuild flag makes the second pass attach
                // them again.
                old->needsRebuild = true;
                TearDownBody(*old);
            }
            // The old shape must have no Bullet object pointing at it by the time BuildShape
            // replaces it. A change of trigger alone keeps the shape and only remakes the object.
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
        // The volume was a child and no longer qualifies, for example because it became a trigger
        // or its body went away. The compound has to drop it before it gets an object of its own.
        if (BodyEntry* old = entry.body) {
            old->needsRebuild = true;
            TearDownBody(*old);
        }
        // A change of motion needs a new object because the collision flags and activation state
        // are chosen when it is built.
        if (!entry.object || entry.motion != motion) {
            if (entry.shape) BuildStandalone(entry, motion);
        } else {
            FollowObject(entry, *volume);
        }
        // Fixed volumes are left out, so if a script moves one, a query without a full Sync does
        // not look at it; the next Sync places it.
        if (entry.object && entry.motion != Motion::Fixed) movingStandalone_.push_back(&entry);
    }

    for (auto& [serial, body] : bodies_) {
        SimulatedBody* component = body->body.Get();
        if (!component) continue;
        std::vector<VolumeEntry*>& children = wantedChildren[serial];
        // The lists are compared by entry and order, so a volume that joined or left forces a
        // rebuild even when no flag was set.
        if (body->needsRebuild || children != body->children) {
            BuildBody(*body, children);
        }
        // Skipping here also leaves a pending velocity or impulse in the component, to be applied
        // once the body has a shape.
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
            // Bullet does not advance a sleeping body, so one lifted into the air would hang there
            // unless woken.
            body->rigid->activate(true);
        }
        if (!body->kinematic) {
            // The velocity replaces the current one and the impulse adds to it, so the order
            // matters: a pending velocity of 2 and an impulse of 6 along it on a mass of 2 give 5.
            // The velocity has its own flag because zero is a valid request.
            if (component->velocityPending_) {
                body->rigid->setLinearVelocity(ToBt(component->pendingVelocity_));
                body->rigid->activate(true);
            }
            if (component->pendingImpulse_.SqrMagnitude() > 0.0f) {
                body->rigid->applyCentralImpulse(ToBt(component->pendingImpulse_));
                body->rigid->activate(true);
            }
        }
        // Both are cleared for kinematic bodies too, so a request made while kinematic is dropped
        // and does not fire when the body turns dynamic.
        component->velocityPending_ = false;
        component->pendingImpulse_ = Vector3::Zero();
    }
}

// A standalone volume, built: it follows its object if a script moved it.
void WorldBodies::FollowObject(VolumeEntry& entry, const CollisionVolume& volume) {
    Pose pose = VolumePose(volume, entry.builtScale);
    if (pose == entry.lastPose) return;
    entry.lastPose = pose;
    entry.object->setWorldTransform(TransformOf(pose) * entry.shapeOffset);
    // Rays and sweeps find objects through the broadphase bounds, which do not follow
    // setWorldTransform by themselves.
    world_.updateSingleAabb(entry.object.get());
    if (entry.queryObject) {
        entry.queryObject->setWorldTransform(TransformOf(pose));
        world_.updateSingleAabb(entry.queryObject.get());
    }
}

// Before a query: what moves (the bodies, and the volumes that ride on their objects) goes
// where its object stands now. Between two steps a walker or a pull moves the player's
// capsule, and a ray cast from inside it would otherwise meet it where the last step left
// it. Only when something moved since the last look; the next step then finds it in place.
void WorldBodies::SyncMovedNow() {
    // A full sync places the bodies too, but leaves Bullet's bounds of the kinematic ones to
    // the step: the query needs them now.
    const bool rebuilt = structureDirty_;
    if (rebuilt) Sync();
    for (auto& [serial, body] : bodies_) {
        SimulatedBody* component = body->body.Get();
        if (!component || !body->rigid) continue;
        const Pose pose = PoseOf(component->Object());
        const bool moved = !(pose == body->pose);
        // After a full Sync the stored poses already match, so "moved" is false for the bodies it
        // placed; the rebuilt flag still takes them on to the bounds update.
        if (!moved && !rebuilt) continue;
        if (moved) {
            // As the step's sync would: a kinematic body follows, a dynamic one is put there.
            body->pose = pose;
            body->rigid->setWorldTransform(TransformOf(pose));
            // A kinematic body's interpolation transform stays where it was. Bullet measures the
            // move from there at the next step, and overwriting it here would lose the velocity.
            if (!body->kinematic) {
                body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
                body->rigid->activate(true);
            }
        }
        world_.updateSingleAabb(body->rigid.get());
    }
    if (!rebuilt) {
        for (VolumeEntry* entry : movingStandalone_) {
            const CollisionVolume* volume = entry->volume.Get();
            if (volume && entry->object) FollowObject(*entry, *volume);
        }
    }
    // Recorded last, so further queries return at once in SyncMoved until the runtime counts
    // another move.
    seenTransformChanges_ = runtime_.TransformChanges();
}

void WorldBodies::WriteBack() {
    for (auto& [serial, body] : bodies_) {
        SimulatedBody* component = body->body.Get();
        if (!component || !body->rigid) continue;
        // Velocities are copied before the skip below, so kinematic and sleeping bodies report
        // theirs too. Poses go back only for awake dynamic bodies: a kinematic one is led by its
        // object, and a sleeping one has not moved.
        component->velocity_ = FromBt(body->rigid->getLinearVelocity());
        component->angularVelocity_ = FromBt(body->rigid->getAngularVelocity());
        if (body->kinematic || !body->rigid->isActive()) continue;
        const btTransform& t = body->rigid->getWorldTransform();
        SceneObject& object = component->Object();
        object.SetPosition(FromBt(t.getOrigin()));
        object.SetRotation(FromBt(t.getRotation()));
        // The pose is read back from the object and not taken from Bullet, so any rounding on the
        // way is included. Sync compares exactly, and a tiny difference would look like a script's
        // move.
        body->pose = PoseOf(object);
    }
    // Everything stands where the world has it; what the listeners move counts again.
    seenTransformChanges_ = runtime_.TransformChanges();
}

void WorldBodies::GravityChanged() {
    for (auto& [serial, body] : bodies_) {
        // This uses the setting the body was built with; a change on the component since then is
        // picked up by the next Sync, which rebuilds the body.
        if (body->rigid && !body->useGravity) body->rigid->setGravity(btVector3(0, 0, 0));
    }
}

}  // namespace silkline::physics

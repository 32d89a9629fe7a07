// Contacts and triggers: the pair filter that keeps Bullet from even looking at pairs that never
// meet, and the contacts that began in a step, told to the listeners at its end.

#include "platform/physics/detail/ContactTracker.h"

#include <map>
#include <string>
#include <vector>

#include "platform/core/CallGuard.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Contact.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/detail/WorldEntries.h"

namespace silkline::physics {

namespace {

// Solids closer than this count as touching: Bullet keeps contact points a little apart, and a
// resting box hovers within its margin of the floor.
constexpr float kTouchDistance = 0.01f;

// Whether two sides may meet (see PairFilter). Inline: the broadphase asks it of every new pair.
inline bool Meet(const Side& a, const Side& b) {
    // The tests run from the strictest down: by the time the motions are compared, the two sides
    // have different owners and at most one is a trigger.
    if (!a.known || !b.known) return false;
    if (a.queriesOnly || b.queriesOnly) return false;
    if (a.owner == b.owner) return false;
    if (a.trigger && b.trigger) return false;
    // A fixed trigger and a kinematic solid meet here, while two kinematic solids fail the last
    // test. Two triggers on moving bodies would pass this line, so they have to be turned away
    // before it.
    if (a.trigger || b.trigger) return a.motion != Motion::Fixed || b.motion != Motion::Fixed;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

// The deepest contact point found so far for one pair, with a and b in the order of the key. The
// entry pointers are plain ones, used only until the deliveries are made up, before a listener
// runs.
struct PairState {
    VolumeEntry* a = nullptr;
    VolumeEntry* b = nullptr;
    bool trigger = false;
    // Bullet's signed distance: negative when the shapes overlap, so the smaller value is the
    // deeper contact.
    float depth = 0.0f;
    Vector3 point;
    // From b towards a.
    Vector3 normal;
};

// Boils the manifolds down to one state per pair. The map sorts by serial, so the order of the
// reports doesn't depend on the order in which Bullet holds its manifolds.
std::map<PairKey, PairState> FindTouchingPairs(const btCollisionDispatcher& dispatcher) {
    std::map<PairKey, PairState> touching;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Looked up for each point with its own shape index, so the points of one manifold may
            // belong to different pairs.
            VolumeEntry* a = VolumeOf(manifold->getBody0(), point.m_index0);
            VolumeEntry* b = VolumeOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            const bool trigger = a->trigger || b->trigger;
            const float depth = point.getDistance();
            // A gap of 0.005 is a touch between two solids but not with a trigger, which needs a
            // real overlap.
            if (trigger ? depth >= 0.0f : depth > kTouchDistance) continue;
            Vector3 normal = FromBt(point.m_normalWorldOnB);
            // Gives a pair the same key whichever body Bullet lists first: serials 7 and 3 become
            // {3, 7}. The normal points from b to a, so it turns round with the swap.
            if (a->serial > b->serial) {
                std::swap(a, b);
                normal = -normal;
            }
            PairKey key{a->serial, b->serial};
            auto [it, inserted] = touching.try_emplace(key);
            // A new state starts at depth 0, so without the check of `inserted` a first point at
            // 0.004 would not be stored and both entries would stay null. A later point at -0.02
            // then replaces it.
            if (inserted || depth < it->second.depth) {
                it->second = {
                    a,
                    b,
                    trigger,
                    depth,
                    FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                    normal};
            }
        }
    }
    return touching;
}

// Holds references and a copy of the tag instead of world entries, so it outlasts whatever earlier
// listeners remove.
struct Delivery {
    Ref<SceneObject> target;
    Contact contact;
    bool trigger = false;
};

std::vector<Delivery> FindBegan(const btCollisionDispatcher& dispatcher,
                                std::set<PairKey>& touchingBefore) {
    std::map<PairKey, PairState> now = FindTouchingPairs(dispatcher);
    std::vector<Delivery> deliveries;
    for (const auto& [key, pair] : now) {
        if (touchingBefore.count(key)) continue;
        CollisionVolume* a = pair.a->volume.Get();
        CollisionVolume* b = pair.b->volume.Get();
        if (!a || !b) continue;
        deliveries.push_back({Ref<SceneObject>(a->Object()),
                              {Ref<CollisionVolume>(a), Ref<CollisionVolume>(b), b->Object().Tag(),
                               pair.point, pair.normal},
                              pair.trigger});
        deliveries.push_back({Ref<SceneObject>(b->Object()),
                              {Ref<CollisionVolume>(b), Ref<CollisionVolume>(a), a->Object().Tag(),
                               pair.point, -pair.normal},
                              pair.trigger});
    }
    // Replaced, not added to: a pair that has parted drops out and is reported again when it next
    // touches.
    touchingBefore.clear();
    for (const auto& [key, pair] : now)
        touchingBefore.insert(key);
    return deliveries;
}

void Deliver(const std::vector<Delivery>& deliveries) {
    for (const Delivery& delivery : deliveries) {
        SceneObject* target = delivery.target.Get();
        if (!target) continue;
        // Gathered as references before the first call, because a listener may add or destroy
        // components of this very object.
        std::vector<Ref<Component>> listeners;
        for (ContactListener* listener : target->FindAll<ContactListener>()) {
            if (auto* component = dynamic_cast<Component*>(listener))
                listeners.emplace_back(*component);
        }
        for (const Ref<Component>& ref : listeners) {
            Component* component = ref.Get();
            // Asked right before each call, since a listener called earlier may have disabled or
            // destroyed this one.
            if (!component || !component->IsActiveAndEnabled()) continue;
            auto* listener = dynamic_cast<ContactListener*>(component);
            if (!listener) continue;
            const char* what = delivery.trigger ? "OnTriggerEntered" : "OnCollisionBegan";
            // As the frame loop does: one failing listener costs its own call only.
            CallGuard::Run(*component, what, [&] {
                if (delivery.trigger) {
                    listener->OnTriggerEntered(delivery.contact);
                } else {
                    listener->OnCollisionBegan(delivery.contact);
                }
            });
        }
    }
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    return Meet(Side::Of(static_cast<btCollisionObject*>(proxy0->m_clientObject)),
                Side::Of(static_cast<btCollisionObject*>(proxy1->m_clientObject)));
}

void ContactTracker::DeliverBegan(const btCollisionDispatcher& dispatcher) {
    // The list is complete and the remembered pairs are updated before the first listener runs, so
    // no callback can disturb the walk over manifolds and entries.
    Deliver(FindBegan(dispatcher, touchingBefore_));
}

}  // namespace silkline::physics

#pragma once

// Contacts and triggers: which pairs of volumes meet at all, and which contacts began in a step,
// told to the ContactListener components of both sides. Private to the module (it speaks
// Bullet).

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <cstdint>
#include <set>
#include <utility>

namespace silkline::physics {

// Two volumes by their serials, the smaller first.
using PairKey = std::pair<uint64_t, uint64_t>;

// Bullet's own view of a pair: whether the broadphase should keep it at all. A trigger and a
// solid meet when at least one of the two belongs to a body; two solids when at least one is
// dynamic. Two triggers never meet, two fixed volumes never meet, and nothing meets a volume of
// its own object.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

class ContactTracker {
public:
    // After a step: finds the pairs that touch now and did not at the previous call, then tells
    // the listeners of both sides, in the order of the volumes' registration.
    void DeliverBegan(const btCollisionDispatcher& dispatcher);

private:
    std::set<PairKey> touchingBefore_;
};

}  // namespace silkline::physics

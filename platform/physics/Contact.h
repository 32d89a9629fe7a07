#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace silkline {

class CollisionVolume;

// What a component hears about a contact that began: the other side's volume and the tag its
// object carried at that moment (kept here, as the object may be gone by the time a listener
// looks), where the two touch and the contact normal, pointing from the other side towards the
// listener's side.
struct Contact {
    Ref<CollisionVolume> other;
    std::string otherTag;
    Vector3 point;
    Vector3 normal;
};

}  // namespace silkline

#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace silkline {

class CollisionVolume;

// What a component hears about a contact that began: which of its object's volumes it is, the
// other side's volume and the tag its object carried at that moment (kept here, as the object
// may be gone by the time a listener looks), where the two touch and the contact normal,
// pointing from the other side towards the listener's side.
struct Contact {
    // An object with several volumes (a body and its proximity zone) tells them apart by this.
    Ref<CollisionVolume> own;
    Ref<CollisionVolume> other;
    std::string otherTag;
    Vector3 point;
    Vector3 normal;
};

}  // namespace silkline

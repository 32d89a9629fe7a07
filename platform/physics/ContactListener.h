#pragma once

#include "platform/physics/Contact.h"

namespace silkline {

// A component that wants to hear about contacts of its object's volumes derives from this as
// well as from Component. Both sides of a contact are told, each with the other side. Calls come
// at the end of the physics step in which the contact began, to active and enabled components
// only.
class ContactListener {
public:
    virtual ~ContactListener() = default;

    // A volume of this object and another volume began to overlap, one of them a trigger.
    virtual void OnTriggerEntered(const Contact& /*contact*/) {}
    // A solid volume of this object began to touch another solid volume.
    virtual void OnCollisionBegan(const Contact& /*contact*/) {}

protected:
    ContactListener() = default;
    ContactListener(const ContactListener&) = default;
    ContactListener& operator=(const ContactListener&) = default;
};

}  // namespace silkline

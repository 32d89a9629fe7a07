#pragma once

#include "platform/core/Handle.h"
#include "platform/core/HandleTable.h"

namespace silkline {

// Base of everything a weak reference (Ref) can point at: scene objects, components, assets.
// Each one holds a handle of its own from the HandleTable for as long as it lives; no memory is
// allocated for it.
class Trackable {
public:
    Trackable() : handle_(HandleTable::Acquire()) {}
    // A copy is a new object: references to the original never see it.
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { EndLife(); }

    bool IsAlive() const { return handle_.IsLive(); }
    const Handle& GetHandle() const { return handle_; }

protected:
    // From here on every reference reads empty, while the memory stays valid until it is freed.
    void EndLife() { HandleTable::Release(handle_); }

private:
    Handle handle_;
};

}  // namespace silkline

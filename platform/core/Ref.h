#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/Trackable.h"

namespace silkline {

// Thrown when code reaches through an empty reference. The frame loop catches it around every
// lifecycle call and logs it, so one missing scene reference costs one call, not the game.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const char* mangledTypeName);

// A weak reference to a scene object, component or asset. It reads as empty once its target is
// destroyed, so it may be kept across frames; a raw pointer taken from it must not be. It is the
// target's address and its handle: copying one allocates nothing and counts nothing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) handle_ = static_cast<const Trackable*>(target)->GetHandle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return handle_.IsLive() ? target_ : nullptr; }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* target = Get();
        if (!target) ThrowMissingReference(typeid(T).name());
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() {
        target_ = nullptr;
        handle_ = {};
    }

    // The same target seen as a more derived type, or empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T* target_ = nullptr;
    Handle handle_;
};

}  // namespace silkline

#pragma once

#include <cstring>
#include <typeinfo>

namespace silkline {

// Identifies an operation of a class (a pointer to member function) independently of its
// signature, so that handlers and delayed calls can be compared by "which operation".
class MethodKey {
public:
    MethodKey() = default;

    template <class C, class R, class... A>
    static MethodKey Of(R (C::*method)(A...)) {
        static_assert(sizeof(method) <= kSize, "member function pointers larger than expected");
        MethodKey key;
        key.type_ = &typeid(method);
        std::memcpy(key.bytes_, &method, sizeof(method));
        return key;
    }

    // A free function is identified by its address.
    template <class R, class... A>
    static MethodKey Of(R (*function)(A...)) {
        MethodKey key;
        key.type_ = &typeid(function);
        std::memcpy(key.bytes_, &function, sizeof(function));
        return key;
    }

    // A key that equals only itself and its copies (for handlers made from lambdas).
    static MethodKey Unique();

    bool IsSet() const { return type_ != nullptr; }
    bool operator==(const MethodKey& other) const {
        if (type_ != other.type_ && !(type_ && other.type_ && *type_ == *other.type_)) {
            return false;
        }
        return std::memcmp(bytes_, other.bytes_, kSize) == 0;
    }

private:
    static constexpr size_t kSize = 2 * sizeof(void*);
    const std::type_info* type_ = nullptr;
    unsigned char bytes_[kSize] = {};
};

}  // namespace silkline

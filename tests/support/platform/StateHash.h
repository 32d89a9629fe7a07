#pragma once

#include <cstddef>
#include <cstdint>

namespace silkline::testing {

// The state a scripted session leaves behind, folded byte by byte into one number (FNV-1a), so
// that a golden value pins all of it: a change of any byte folded in changes the number.
class StateHash {
public:
    void Mix(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value_ = (value_ ^ bytes[i]) * 1099511628211ull;
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 1469598103934665603ull;
};

}  // namespace silkline::testing

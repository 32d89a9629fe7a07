#pragma once

#include <cstdint>
#include <string_view>

#include "platform/store/MemoryStore.h"

namespace silkline {

// The check that the store writes beside every value: a 64-bit FNV-1a hash of the key, the
// value's type and the value. A flipped byte in any of them, or in the check itself, makes the
// row disagree with its check, which is how damage that leaves the file well formed (and passes
// SQLite's integrity check) is seen.
class ValueCheck {
public:
    static int64_t Of(std::string_view key, int32_t value);
    static int64_t Of(std::string_view key, std::string_view value);
    static int64_t Of(std::string_view key, const MemoryStore::Value& value);
};

}  // namespace silkline

/*
 * Folds the key, a one-letter type tag and the value, in that order, into one running hash. The
 * results are stored in the settings file, so changing the order, the tags or the constants makes
 * values already written look damaged.
 */
#include "platform/store/ValueCheck.h"

#include <string>
#include <variant>

namespace silkline {

namespace {

constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kPrime = 1099511628211ull;

void Mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kPrime;
    }
}

// Shifting takes the low byte first whatever the machine's byte order: 258 mixes as 2, 1, then six
// zeros.
void MixNumber(uint64_t& hash, uint64_t number) {
    for (int shift = 0; shift < 64; shift += 8) {
        const auto byte = static_cast<unsigned char>(number >> shift);
        Mix(hash, &byte, 1);
    }
}

// The key's length first, so that no key and value can run into one another.
uint64_t KeyHash(std::string_view key) {
    uint64_t hash = kOffsetBasis;
    MixNumber(hash, key.size());
    Mix(hash, key.data(), key.size());
    return hash;
}

}  // namespace

int64_t ValueCheck::Of(std::string_view key, int32_t value) {
    uint64_t hash = KeyHash(key);
    Mix(hash, "i", 1);
    // Unsigned first, so -1 mixes as four 0xff bytes and four zeros, without sign extension.
    MixNumber(hash, static_cast<uint32_t>(value));
    return static_cast<int64_t>(hash);
}

int64_t ValueCheck::Of(std::string_view key, std::string_view value) {
    uint64_t hash = KeyHash(key);
    Mix(hash, "s", 1);
    // Needs no length before it, because nothing is mixed after the value.
    Mix(hash, value.data(), value.size());
    return static_cast<int64_t>(hash);
}

int64_t ValueCheck::Of(std::string_view key, const MemoryStore::Value& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) return Of(key, *number);
    // The explicit view selects the text overload; a plain std::string would convert equally well
    // to a Value.
    return Of(key, std::string_view(std::get<std::string>(value)));
}

}  // namespace silkline

/*
 * Makes unique keys from an atomic counter, tagged with a private type so that they cannot equal a
 * key from Of.
 */
#include "platform/core/MethodKey.h"

#include <atomic>
#include <cstdint>

namespace silkline {

namespace {
struct UniqueTag {};
}  // namespace

MethodKey MethodKey::Unique() {
    static std::atomic<uint64_t> next{1};
    uint64_t id = next.fetch_add(1);
    MethodKey key;
    key.type_ = &typeid(UniqueTag);
    std::memcpy(key.bytes_, &id, sizeof(id));
    return key;
}

}  // namespace silkline

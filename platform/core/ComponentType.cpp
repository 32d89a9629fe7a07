/*
 * Turns a class's type_info into readable text and numbers classes from one process-wide counter.
 */
#include "platform/core/ComponentType.h"

#include <atomic>

#include "platform/core/TypeName.h"

namespace silkline {

std::string ComponentType::Name() const {
    return DemangleTypeName(info.name());
}

uint32_t ComponentType::NextId() {
    static std::atomic<uint32_t> next{0};
    // Relaxed order is enough, since ids need only be distinct.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace silkline

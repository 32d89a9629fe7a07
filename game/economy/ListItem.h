#pragma once

#include <cstdint>

#include "platform/core/Ref.h"

namespace silkline {

class LockItem;

// One entry of the lock-item registry: the item, and what the registry worked out for its place
// in the group.
struct ListItem {
    Ref<LockItem> lockItem;
    float multiplier = 0.0f;
    int32_t price = 0;
    bool useMultiplier = true;
};

}  // namespace silkline

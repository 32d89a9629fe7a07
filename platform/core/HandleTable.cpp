#include "platform/core/HandleTable.h"

#include <limits>

namespace silkline {

HandleTable& HandleTable::Instance() {
    // Never destroyed: objects that end during static destruction still give their slot back.
    static HandleTable* table = new HandleTable;
    return *table;
}

void HandleTable::Grow() {
    Slot* chunk = new Slot[kChunkSlots];
    chunks_.push_back(chunk);
    for (size_t i = kChunkSlots; i-- > 0;) {
        chunk[i].nextFree = free_;
        free_ = &chunk[i];
    }
}

Handle HandleTable::Acquire() {
    HandleTable& table = Instance();
    std::lock_guard lock(table.mutex_);
    if (!table.free_) table.Grow();
    Slot* slot = table.free_;
    table.free_ = slot->nextFree;
    slot->nextFree = nullptr;
    ++table.live_;
    return Handle(&slot->generation, slot->generation.load(std::memory_order_relaxed));
}

void HandleTable::Release(const Handle& handle) {
    if (!handle.IsSet()) return;
    HandleTable& table = Instance();
    std::lock_guard lock(table.mutex_);
    if (!handle.IsLive()) return;
    // The generation is the first member of its slot.
    auto* slot = reinterpret_cast<Slot*>(const_cast<Handle::Generation*>(handle.slot_));
    const uint32_t next = handle.generation_ + 1;
    slot->generation.store(next, std::memory_order_release);
    --table.live_;
    // A slot whose generations are used up is retired rather than allowed to wrap around and
    // bring an old handle back to life.
    if (next == std::numeric_limits<uint32_t>::max()) return;
    slot->nextFree = table.free_;
    table.free_ = slot;
}

size_t HandleTable::LiveCount() {
    HandleTable& table = Instance();
    std::lock_guard lock(table.mutex_);
    return table.live_;
}

}  // namespace silkline

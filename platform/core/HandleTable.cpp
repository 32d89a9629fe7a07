#include "platform/core/HandleTable.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace silkline {

namespace {

std::atomic_ref<uint32_t> SlotAt(uint32_t* slots, uint32_t index) {
    return std::atomic_ref<uint32_t>(slots[index]);
}

}  // namespace

HandleTable::HandleTable() {
    // Zeroed pages come from the system untouched: a slot starts at generation 0, and only the
    // pages of slots in use are ever made real.
    slots_ = static_cast<uint32_t*>(std::calloc(kCapacity, sizeof(uint32_t)));
    if (!slots_) throw std::bad_alloc();
    slots_[0] = Handle::bootstrap_[0];
    Handle::slots_.store(slots_, std::memory_order_release);
}

HandleTable& HandleTable::Instance() {
    // Never destroyed: objects that end during static destruction still give their slot back.
    static HandleTable* table = new HandleTable;
    return *table;
}

Handle HandleTable::Acquire() {
    HandleTable& table = Instance();
    std::lock_guard lock(table.mutex_);
    uint32_t index = 0;
    if (!table.free_.empty()) {
        index = table.free_.back();
        table.free_.pop_back();
    } else if (table.next_ < kCapacity) {
        index = table.next_++;
    } else {
        throw std::length_error("more objects alive at once than the handle table holds");
    }
    ++table.live_;
    return Handle(index, SlotAt(table.slots_, index).load(std::memory_order_relaxed));
}

void HandleTable::Release(const Handle& handle) {
    if (!handle.IsSet()) return;
    HandleTable& table = Instance();
    std::lock_guard lock(table.mutex_);
    if (!handle.IsLive()) return;
    const uint32_t next = handle.generation_ + 1;
    SlotAt(table.slots_, handle.index_).store(next, std::memory_order_release);
    --table.live_;
    // A slot whose generations are used up is retired rather than allowed to wrap around and
    // bring an old handle back to life.
    if (next == std::numeric_limits<uint32_t>::max()) return;
    table.free_.push_back(handle.index_);
}

size_t HandleTable::LiveCount() {
    HandleTable& table = Instance();
    std::lock_guard lock(table.mutex_);
    return table.live_;
}

}  // namespace silkline

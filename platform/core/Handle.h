#pragma once

#include <atomic>
#include <cstdint>

namespace silkline {

// Names one life of a tracked object: a slot of the HandleTable and the generation the slot
// had when the object took it. The object gives the slot back when it is destroyed, which moves
// the generation on, so every handle to it reads as dead from then on, whoever takes the slot
// next. A handle is two 32-bit words; asking whether it is live costs two loads.
class Handle {
public:
    constexpr Handle() = default;

    bool IsLive() const {
        uint32_t* slots = slots_.load(std::memory_order_relaxed);
        return std::atomic_ref<uint32_t>(slots[index_]).load(std::memory_order_relaxed) ==
               generation_;
    }
    // False for a default handle, which names nothing and is never live.
    bool IsSet() const { return index_ != 0; }
    bool operator==(const Handle& other) const = default;

private:
    friend class HandleTable;
    constexpr Handle(uint32_t index, uint32_t generation)
        : index_(index), generation_(generation) {}

    // Slot 0 is never handed out and holds a generation no default handle has, so a default
    // handle reads dead even before the table exists.
    static inline constinit uint32_t bootstrap_[1] = {1};
    static inline constinit std::atomic<uint32_t*> slots_{bootstrap_};

    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace silkline

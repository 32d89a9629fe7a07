#pragma once

#include <atomic>
#include <cstdint>

namespace silkline {

// Names one life of a tracked object: a slot of the HandleTable and the generation the slot
// had when the object took it. The object gives the slot back when it is destroyed, which moves
// the generation on, so every handle to it reads as dead from then on, whoever takes the slot
// next. Copying a handle costs two words; asking whether it is live costs one load.
class Handle {
public:
    using Generation = std::atomic<uint32_t>;

    constexpr Handle() = default;

    bool IsLive() const { return slot_->load(std::memory_order_relaxed) == generation_; }
    // False for a default handle, which names nothing and is never live.
    bool IsSet() const { return generation_ != 0; }
    bool operator==(const Handle& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }

private:
    friend class HandleTable;
    constexpr Handle(const Generation* slot, uint32_t generation)
        : slot_(slot), generation_(generation) {}

    // Generations start at 1, so a default handle never matches this (or any) slot.
    static inline constexpr Generation kNothing{1};

    const Generation* slot_ = &kNothing;
    uint32_t generation_ = 0;
};

}  // namespace silkline

#pragma once

#include <cstddef>
#include <vector>

namespace silkline {

// The memory of one runtime's components of one class: slots in blocks that never move, so a
// component keeps its address for its whole life, and components made one after another lie
// side by side, as the frame walks them. A freed slot is the next one handed out; a pool whose last
// component goes gives all its blocks back.
class ComponentPool {
public:
    ComponentPool(size_t slotSize, size_t alignment);
    ~ComponentPool();
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    void* Allocate();
    void Free(void* slot);
    size_t Count() const { return count_; }
    // Blocks held, in use or not.
    size_t Blocks() const { return blocks_.size(); }

private:
    void Release();

    size_t slotSize_;
    size_t alignment_;
    size_t slotsPerBlock_;
    std::vector<void*> blocks_;
    std::vector<void*> free_;
    // The unused rest of the newest block.
    char* next_ = nullptr;
    char* end_ = nullptr;
    size_t count_ = 0;
};

}  // namespace silkline

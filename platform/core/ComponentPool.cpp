#include "platform/core/ComponentPool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A slot that is not in use reads as freed memory to AddressSanitizer, as it would if every
// component had a heap block of its own: a stale pointer into the pool is still caught.
#define SILKLINE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define SILKLINE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define SILKLINE_POISON(address, size) ((void)(address), (void)(size))
#define SILKLINE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace silkline {

namespace {

// Big enough that a block holds many components of even a large class, small enough that a
// class with few components wastes little.
constexpr size_t kBlockBytes = 64 * 1024;
// Each block starts on a cache line, so that a class whose size is a multiple of a line has
// every component on lines of its own.
constexpr size_t kLine = 64;

}  // namespace

ComponentPool::ComponentPool(size_t slotSize, size_t alignment)
    : slotSize_((slotSize + alignment - 1) / alignment * alignment),
      alignment_(std::max(alignment, kLine)),
      slotsPerBlock_(std::max<size_t>(16, kBlockBytes / slotSize_)) {}

ComponentPool::~ComponentPool() {
    Release();
}

void* ComponentPool::Allocate() {
    if (!free_.empty()) {
        void* slot = free_.back();
        free_.pop_back();
        ++count_;
        SILKLINE_UNPOISON(slot, slotSize_);
        return slot;
    }
    if (next_ == end_) {
        const size_t bytes = slotSize_ * slotsPerBlock_;
        blocks_.reserve(blocks_.size() + 1);
        void* block = ::operator new(bytes, std::align_val_t(alignment_));
        blocks_.push_back(block);
        next_ = static_cast<char*>(block);
        end_ = next_ + bytes;
        SILKLINE_POISON(block, bytes);
    }
    void* slot = next_;
    next_ += slotSize_;
    ++count_;
    SILKLINE_UNPOISON(slot, slotSize_);
    return slot;
}

void ComponentPool::Free(void* slot) {
    free_.push_back(slot);
    --count_;
    SILKLINE_POISON(slot, slotSize_);
    // A class that has no components left (one only a scene that is gone used) gives its blocks
    // back, so that each scene change does not leave another scene's pools behind.
    if (count_ == 0) Release();
}

void ComponentPool::Release() {
    for (void* block : blocks_) {
        SILKLINE_UNPOISON(block, slotSize_ * slotsPerBlock_);
        ::operator delete(block, std::align_val_t(alignment_));
    }
    blocks_.clear();
    blocks_.shrink_to_fit();
    free_.clear();
    free_.shrink_to_fit();
    next_ = end_ = nullptr;
}

}  // namespace silkline

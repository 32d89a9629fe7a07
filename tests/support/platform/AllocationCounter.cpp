#include "tests/support/platform/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace silkline::testing {

namespace {
thread_local uint64_t allocations = 0;
}  // namespace

uint64_t AllocationCounter::Total() {
    return allocations;
}

void AllocationCounter::Note() {
    ++allocations;
}

}  // namespace silkline::testing

// Every form that is not aligned, so that whatever allocates through one frees through its
// partner (AddressSanitizer checks the pairs). The aligned forms keep the library's own.
namespace {
void* CountedAllocation(std::size_t size) noexcept {
    silkline::testing::AllocationCounter::Note();
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = CountedAllocation(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* memory = CountedAllocation(size)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

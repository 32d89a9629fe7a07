#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/core/Handle.h"

namespace silkline {

// The process-wide table of handle slots behind every weak reference (Ref), bound handler and
// member routine. It belongs to no runtime: assets are made before and outside any, and a
// reference may outlive the runtime of its target (it then reads empty). The slots are one
// array that is reserved once and never moves or goes away, so reading a handle needs no lock
// and is safe from any thread; taking and giving back a slot is locked, for the threads that
// make assets. Pages of the array that were never used cost no memory.
class HandleTable {
public:
    // Objects alive at once, at most.
    static constexpr uint32_t kCapacity = uint32_t{1} << 24;

    // A slot of its own for a new object.
    static Handle Acquire();
    // Ends the life that the handle names. Releasing a handle that is no longer live does
    // nothing.
    static void Release(const Handle& handle);

    // Slots in use, for tests.
    static size_t LiveCount();

private:
    HandleTable();
    static HandleTable& Instance();

    std::mutex mutex_;
    uint32_t* slots_ = nullptr;
    // Slots never handed out start here; freed ones wait in `free_`.
    uint32_t next_ = 1;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace silkline

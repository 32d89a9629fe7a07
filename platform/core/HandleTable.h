#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/core/Handle.h"

namespace silkline {

// The process-wide table of handle slots behind every weak reference (Ref), bound handler and
// member routine. It belongs to no runtime: assets are made before and outside any, and a
// reference may outlive the runtime of its target (it then reads empty). Slots live in chunks
// that never move and are never freed, so reading a handle needs no lock and is safe from any
// thread; taking and giving back a slot is locked, for the threads that make assets.
class HandleTable {
public:
    // A slot of its own for a new object.
    static Handle Acquire();
    // Ends the life that the handle names. Releasing a handle that is no longer live does
    // nothing.
    static void Release(const Handle& handle);

    // Slots in use, for tests.
    static size_t LiveCount();

private:
    struct Slot {
        Handle::Generation generation{1};
        Slot* nextFree = nullptr;
    };
    static constexpr size_t kChunkSlots = 4096;

    static HandleTable& Instance();
    void Grow();

    std::mutex mutex_;
    std::vector<Slot*> chunks_;
    Slot* free_ = nullptr;
    size_t live_ = 0;
};

}  // namespace silkline

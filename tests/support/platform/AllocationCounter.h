#pragma once

#include <cstdint>

namespace silkline::testing {

// Counts the allocations made through operator new on the calling thread. The test binary
// replaces the global operator new (AllocationCounter.cpp) to feed it; everything else behaves
// as before.
class AllocationCounter {
public:
    AllocationCounter() : start_(Total()) {}
    // Allocations on this thread since the counter was made.
    uint64_t Count() const { return Total() - start_; }

    static uint64_t Total();
    static void Note();

private:
    uint64_t start_;
};

}  // namespace silkline::testing

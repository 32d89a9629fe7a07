#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace silkline::bench {

// The plain loop that the frame walk is measured against: objects behind a base class, one
// virtual call each. The concrete class lives in VirtualYardstick.cpp only, so the loop that
// calls Step cannot know it and must dispatch through the table, as any engine would.
class VirtualYardstick {
public:
    virtual ~VirtualYardstick();
    virtual void Step() = 0;
    // The number of steps taken, so that the benchmark can check the work was done.
    virtual unsigned long long Steps() const = 0;

    // `count` objects, each on the heap of its own, as components are.
    static std::vector<std::unique_ptr<VirtualYardstick>> MakeMany(size_t count);
};

}  // namespace silkline::bench

#include "bench/VirtualYardstick.h"

namespace silkline::bench {

namespace {

// The same work as the frame benchmark's component: one counter increment per step.
class CountingYardstick : public VirtualYardstick {
public:
    void Step() override { ++steps_; }
    unsigned long long Steps() const override { return steps_; }

private:
    unsigned long long steps_ = 0;
};

}  // namespace

VirtualYardstick::~VirtualYardstick() = default;

std::vector<std::unique_ptr<VirtualYardstick>> VirtualYardstick::MakeMany(size_t count) {
    std::vector<std::unique_ptr<VirtualYardstick>> many;
    many.reserve(count);
    for (size_t i = 0; i < count; ++i)
        many.push_back(std::make_unique<CountingYardstick>());
    return many;
}

}  // namespace silkline::bench

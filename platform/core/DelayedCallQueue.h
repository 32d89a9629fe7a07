#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/MethodKey.h"
#include "platform/core/Ref.h"

namespace silkline {

class Component;

// The delayed calls of one runtime (Component::Invoke): each belongs to a component and an
// operation, is due at a moment of scaled time, and can be cancelled by its operation. A call
// runs whether or not its object is shown; only cancelling or destroying its component stops
// it.
class DelayedCallQueue {
public:
    void Schedule(Component& target, MethodKey key, std::function<void()> call, double due);
    // Cancels every pending call of the operation on the component.
    void Cancel(const Component& target, const MethodKey& key);
    void CancelAll(const Component& target);
    bool IsPending(const Component& target, const MethodKey& key) const;
    size_t Count() const;

    // Runs the calls due at `now`, earliest first and, at the same moment, in the order they
    // were scheduled. Calls scheduled while this runs wait for the next run even when already
    // due, and a call cancelled by an earlier one does not run.
    void RunDue(double now);

    void Clear();

private:
    struct Call {
        uint64_t sequence = 0;
        Ref<Component> target;
        MethodKey key;
        std::function<void()> call;
        double due = 0.0;
        bool taken = false;
    };

    // Calls in the order they were scheduled, so by sequence: erasing keeps the order.
    std::vector<Call> calls_;
    uint64_t nextSequence_ = 1;
};

}  // namespace silkline

/*
 * Keeps delayed calls in one list sorted by sequence number and runs those that have come due.
 * RunDue first notes which calls are due, then finds each again by sequence before running it, so
 * a running call may schedule or cancel freely. A call being run is marked taken and no longer
 * counts as pending.
 */
#include "platform/core/DelayedCallQueue.h"

#include <algorithm>
#include <utility>

#include "platform/core/CallGuard.h"
#include "platform/core/Component.h"
#include "platform/core/FrameTime.h"

namespace silkline {

void DelayedCallQueue::Schedule(Component& target, MethodKey key, std::function<void()> call,
                                double due) {
    // Appending with a rising sequence keeps the list sorted, which the binary search in RunDue
    // needs.
    calls_.push_back({nextSequence_++, Ref<Component>(target), key, std::move(call), due, false});
}

void DelayedCallQueue::Cancel(const Component& target, const MethodKey& key) {
    std::erase_if(calls_,
                  [&](const Call& call) { return call.target == &target && call.key == key; });
}

void DelayedCallQueue::CancelAll(const Component& target) {
    // Entries whose target is already gone are dropped too, whichever component is passed.
    std::erase_if(calls_, [&](const Call& call) { return !call.target || call.target == &target; });
}

bool DelayedCallQueue::IsPending(const Component& target, const MethodKey& key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.taken && call.target == &target && call.key == key;
    });
}

size_t DelayedCallQueue::Count() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& call) { return !call.taken; }));
}

void DelayedCallQueue::RunDue(double now) {
    struct Due {
        double due;
        uint64_t sequence;
    };
    std::vector<Due> due;
    for (const Call& call : calls_) {
        if (call.due <= now + FrameTime::kDeadlineTolerance)
            due.push_back({call.due, call.sequence});
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    // Each call is looked up again by its sequence, since the one before it may have cancelled
    // it or scheduled others (which may move the list).
    for (const Due& next : due) {
        auto it = std::lower_bound(
            calls_.begin(), calls_.end(), next.sequence,
            [](const Call& call, uint64_t sequence) { return call.sequence < sequence; });
        // If 3 was cancelled from 2, 3, 4, the search for 3 lands on 4, and the mismatch skips it.
        if (it == calls_.end() || it->sequence != next.sequence || it->taken) continue;
        it->taken = true;
        // Moved to a local because the call may cancel itself or schedule more, destroying or
        // moving its entry while it runs.
        std::function<void()> call = std::move(it->call);
        if (Component* target = it->target.Get()) CallGuard::Run(*target, "a delayed call", call);
    }
    std::erase_if(calls_, [](const Call& call) { return call.taken; });
}

void DelayedCallQueue::Clear() {
    calls_.clear();
}

}  // namespace silkline

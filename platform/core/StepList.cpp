/*
 * Keeps the components of one step sorted by sequence_ and calls that step on them. Join only
 * queues a component and sets flags; Settle later drops the members that no longer qualify, merges
 * the queue into items_ and cuts items_ into runs of one type. Walk settles first if the list is
 * dirty, then goes run by run, and settles again midway when changed_ shows that a component
 * joined. A bit in the component's own steps_ marks it as listed, so it can't be queued twice.
 */
#include "platform/core/StepList.h"

#include <algorithm>
#include <exception>

#include "platform/core/CallGuard.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace silkline {

bool StepList::Earlier(const Component* a, const Component* b) {
    return a->sequence_ < b->sequence_;
}

uint8_t StepList::MemberBit() const {
    return step_ == Step::Frame ? Component::kInFrameSteps : Component::kInPhysicsSteps;
}

bool StepList::Wanted(const Component& component) const {
    const uint8_t hasStep =
        step_ == Step::Frame ? Component::kHasFrameStep : Component::kHasPhysicsStep;
    return component.awake_ && component.started_ && !component.destroyed_ &&
           (component.steps_ & hasStep);
}

void StepList::Join(Component& component) {
    if (component.steps_ & MemberBit()) return;
    component.steps_ |= MemberBit();
    joining_.push_back(&component);
    dirty_ = true;
    if (walking_) changed_ = true;
}

size_t StepList::Count() {
    if (dirty_) Settle();
    return items_.size();
}

void StepList::Settle() {
    dirty_ = false;
    // Clearing the bit is what lets Join take the component again later; left set, it would make
    // Join return early and keep the component out.
    auto leaves = [this](Component* component) {
        if (Wanted(*component)) return false;
        component->steps_ &= static_cast<uint8_t>(~MemberBit());
        return true;
    };
    std::erase_if(items_, leaves);
    // A component can join and stop qualifying before the list settles, so the queue is filtered
    // too.
    std::erase_if(joining_, leaves);
    if (!joining_.empty()) {
        std::sort(joining_.begin(), joining_.end(), Earlier);
        const auto middle = static_cast<std::ptrdiff_t>(items_.size());
        items_.insert(items_.end(), joining_.begin(), joining_.end());
        // Both halves are already sorted, so a merge is enough: members 1, 4 and joiners 2, 5
        // become 1, 2, 4, 5.
        std::inplace_merge(items_.begin(), items_.begin() + middle, items_.end(), Earlier);
        joining_.clear();
    }
    RebuildRuns();
}

// Types A, A, B, A give the runs [0, 2), [2, 3) and [3, 4): order comes before grouping, so one
// type can have several runs.
void StepList::RebuildRuns() {
    runs_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const ComponentType* type = items_[i]->type_;
        if (runs_.empty() || runs_.back().type != type) runs_.push_back({type, i, i});
        runs_.back().end = i + 1;
    }
}

void StepList::Walk() {
    if (walking_) return;  // a step never runs inside itself
    if (dirty_) Settle();
    walking_ = true;
    changed_ = false;
    size_t run = 0;
    size_t next = 0;
    while (run < runs_.size()) {
        const Run current = runs_[run];
        const ComponentType::StepRun step =
            step_ == Step::Frame ? current.type->runFrameSteps : current.type->runPhysicsSteps;
        // After a settle, next may lie in the middle of this run; the max resumes there instead of
        // running its earlier members twice.
        next = step(items_.data(), std::max(next, current.begin), current.end, *this);
        if (!changed_) {
            ++run;
            continue;
        }
        // A component joined: take it in, and go on after the last one that ran.
        changed_ = false;
        const Component* last = items_[next - 1];
        Settle();
        // The place is found by sequence because settling shifts indices and may have removed last
        // itself. If 3 of 1, 3, 5 has just run and 4 joined, next becomes 2 and 4 runs; had 2
        // joined, next would be 3 and 2 would wait for the next walk.
        next = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), last, Earlier) -
                                   items_.begin());
        run = 0;
        while (run < runs_.size() && runs_[run].end <= next)
            ++run;
    }
    walking_ = false;
}

template <bool kPhysics>
size_t StepList::RunVirtual(Component* const* items, size_t begin, size_t end, StepList& list) {
    const char* what = kPhysics ? "OnPhysicsStep" : "OnFrame";
    size_t i = begin;
    // The try block is entered once per run and again only after an exception. The index lives
    // outside it, so the handler knows which component threw and carries on with the one after it.
    while (i < end) {
        try {
            for (; i < end; ++i) {
                Component* component = items[i];
                if (!component->awake_) continue;
                if constexpr (kPhysics) {
                    component->OnPhysicsStep();
                    if (!(component->steps_ & Component::kHasPhysicsStep)) list.MarkDirty();
                } else {
                    component->OnFrame();
                    if (!(component->steps_ & Component::kHasFrameStep)) list.MarkDirty();
                }
                // Returns one past the component that just ran, because Walk reads items_[next -
                // 1] to find its place again.
                if (list.changed_) return i + 1;
            }
        } catch (...) {
            CallGuard::LogFailure(*items[i], what, std::current_exception());
            ++i;
            if (list.changed_) return i;
        }
    }
    return end;
}

size_t StepList::RunVirtualFrameSteps(Component* const* items, size_t begin, size_t end,
                                      StepList& list) {
    return RunVirtual<false>(items, begin, end, list);
}

size_t StepList::RunVirtualPhysicsSteps(Component* const* items, size_t begin, size_t end,
                                        StepList& list) {
    return RunVirtual<true>(items, begin, end, list);
}

}  // namespace silkline

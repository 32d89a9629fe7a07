#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace silkline {

class Component;
struct ComponentType;

// The components that one step of the frame (the frame step or the physics step) walks: only
// those that are started and active and whose class has the step, in the order they were
// created, split into runs of one class so that each run calls its class's step directly.
//
// Membership changes cheaply: a component that stops being active stays in place, skipped,
// until the list settles before its next walk; one that joins waits at the side until then. A
// component that joins during a walk and comes later in creation order than the one running
// still runs in that walk, as it would have in a plain loop over every component.
class StepList {
public:
    enum class Step { Frame, Physics };

    explicit StepList(Step step) : step_(step) {}

    // Adds a started, active component whose class has this step; nothing if it is in already.
    void Join(Component& component);
    // A member stopped being active, or lost its step: the list settles before its next walk.
    void MarkDirty() { dirty_ = true; }
    // Runs the step of every member, in creation order.
    void Walk();
    // Drops the members that left and takes in the ones that joined. The runtime settles both
    // lists before it releases the memory of destroyed components.
    void Settle();

    // True while a walk must stop and settle: a component joined during it.
    bool Changed() const { return changed_; }
    // Members once settled, for diagnostics and tests.
    size_t Count();

    // The runs of classes whose steps the platform cannot name from outside (a final class):
    // a virtual call each, and the component leaves once the base step tells it has none.
    static size_t RunVirtualFrameSteps(Component* const* items, size_t begin, size_t end,
                                       StepList& list);
    static size_t RunVirtualPhysicsSteps(Component* const* items, size_t begin, size_t end,
                                         StepList& list);

private:
    struct Run {
        const ComponentType* type;
        size_t begin;
        size_t end;
    };

    static bool Earlier(const Component* a, const Component* b);
    uint8_t MemberBit() const;
    bool Wanted(const Component& component) const;
    void RebuildRuns();
    template <bool kPhysics>
    static size_t RunVirtual(Component* const* items, size_t begin, size_t end, StepList& list);

    Step step_;
    std::vector<Component*> items_;
    std::vector<Run> runs_;
    std::vector<Component*> joining_;
    bool dirty_ = false;
    bool walking_ = false;
    bool changed_ = false;
};

}  // namespace silkline

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace silkline {

class Component;
class StepList;

// What the runtime knows of one concrete component class, made once per class when its first
// component is added (SceneObject::Add knows the class, and copies keep it). The frame walks
// components in runs of one class through these, calling the class's own steps directly.
struct ComponentType {
    // Runs one step of items[begin, end), all components of this type, in that order, skipping
    // the ones that stopped being active during the walk. It returns early, just after the
    // component whose call changed the list's membership (StepList::Changed), and otherwise at
    // `end`. A call that throws is logged and the run goes on.
    using StepRun = size_t (*)(Component* const* items, size_t begin, size_t end, StepList& list);
    // Builds a copy of `original`, a component of this type, in `memory` (a slot of its pool).
    using CopyInto = Component* (*)(void* memory, const Component& original);

    // The class as written, not the platform's storage for it.
    const std::type_info& info;
    // Dense, from 0, in the order classes are first used: the index of the class's pool.
    uint32_t id;
    size_t size;
    size_t alignment;
    // False when the class (and every class between it and Component) leaves the step alone:
    // its components never enter that step's walk.
    bool hasFrameStep;
    bool hasPhysicsStep;
    StepRun runFrameSteps;
    StepRun runPhysicsSteps;
    // nullptr when the class cannot be copied.
    CopyInto copyInto;

    // The class's readable name, for log lines.
    std::string Name() const;

    static uint32_t NextId();
};

}  // namespace silkline

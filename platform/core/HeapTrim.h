#pragma once

namespace silkline {

// Hands the heap's free pages back to the system. The C library keeps what a process frees for
// its next allocations, so a game that has just thrown a scene away would otherwise go on holding
// the old scene's memory as its own. Costs a walk over the heap: for moments such as a scene
// change, not for every frame.
class HeapTrim {
public:
    static void ReturnFreePages();
};

}  // namespace silkline

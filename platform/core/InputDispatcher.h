#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Ref.h"

namespace silkline {

class SceneObject;

// The input step of one runtime. What the outside world asked for since the last frame reaches
// the scene in this order: the service pumps, the tasks posted from other threads, then the
// pointer events in the order they were queued.
class InputDispatcher {
public:
    // A touch as a player makes it: press down, press up, click. Touches reach the active
    // components of an object that has an active component catching touches.
    void Tap(SceneObject& target);
    void Press(SceneObject& target, bool down);
    void Click(SceneObject& target);
    // A hovering pointer (a gaze) came onto the object or left it. These reach the object's
    // active components whether or not it catches touches: the pointer chose its target.
    void PointerEnter(SceneObject& target);
    void PointerExit(SceneObject& target);

    // Runs `task` on the frame thread in the next input step. Safe from any thread.
    void Post(std::function<void()> task);
    // Called every input step, before the posted tasks (for services that poll).
    void AddPump(std::function<void()> pump);

    // The input step. Whatever a pump, a task or a component throws is logged, and the rest
    // still runs.
    void Dispatch();

private:
    enum class Kind { Down, Up, Click, Enter, Exit };
    struct PointerEvent {
        Ref<SceneObject> target;
        Kind kind;
    };

    void Deliver(const PointerEvent& event);

    std::vector<PointerEvent> pointerEvents_;
    std::vector<std::function<void()>> pumps_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace silkline

/*
 * Queues pointer events, tasks and pumps and drains them in Dispatch. Only the posted tasks are
 * guarded by a mutex; pumps and pointer events have no lock and belong to the frame thread. Tasks
 * and pointer events are swapped out before they run, so what a task posts or a pointer handler
 * queues waits for the next Dispatch, while a pointer event queued by a pump or a task still goes
 * out in the same step.
 */
#include "platform/core/InputDispatcher.h"

#include <algorithm>
#include <exception>

#include "platform/core/CallGuard.h"
#include "platform/core/Component.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void InputDispatcher::Tap(SceneObject& target) {
    // Three separate events: each reaches all receiving components before the next one starts. If
    // the press destroys the target, the release and the click are dropped.
    pointerEvents_.push_back({Ref<SceneObject>(target), Kind::Down});
    pointerEvents_.push_back({Ref<SceneObject>(target), Kind::Up});
    pointerEvents_.push_back({Ref<SceneObject>(target), Kind::Click});
}

void InputDispatcher::Press(SceneObject& target, bool down) {
    pointerEvents_.push_back({Ref<SceneObject>(target), down ? Kind::Down : Kind::Up});
}

void InputDispatcher::Click(SceneObject& target) {
    pointerEvents_.push_back({Ref<SceneObject>(target), Kind::Click});
}

void InputDispatcher::PointerEnter(SceneObject& target) {
    pointerEvents_.push_back({Ref<SceneObject>(target), Kind::Enter});
}

void InputDispatcher::PointerExit(SceneObject& target) {
    pointerEvents_.push_back({Ref<SceneObject>(target), Kind::Exit});
}

void InputDispatcher::Post(std::function<void()> task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void InputDispatcher::AddPump(std::function<void()> pump) {
    pumps_.push_back(std::move(pump));
}

void InputDispatcher::Dispatch() {
    // A pump is a service's door into the frame: whatever it throws is logged, and the other
    // pumps, the posted tasks and the touches still run.
    for (auto& pump : pumps_) {
        try {
            pump();
        } catch (...) {
            Log::Error("A service pump failed: " + ExceptionText(std::current_exception()));
        }
    }

    std::vector<std::function<void()>> tasks;
    {
        // Held only for the swap: a task that calls Post would otherwise lock the same
        // non-recursive mutex again and deadlock.
        std::lock_guard lock(postedMutex_);
        tasks.swap(posted_);
    }
    for (auto& task : tasks) {
        try {
            task();
        } catch (...) {
            Log::Error("A posted task failed: " + ExceptionText(std::current_exception()));
        }
    }

    std::vector<PointerEvent> events;
    events.swap(pointerEvents_);
    for (const PointerEvent& event : events)
        Deliver(event);
}

void InputDispatcher::Deliver(const PointerEvent& event) {
    SceneObject* target = event.target.Get();
    // Checked at delivery, not when queued: a target destroyed or no longer shown by now gets
    // nothing.
    if (!target || !target->IsShown()) return;
    // The calls may add or destroy components of the target: they are held weakly.
    std::vector<Ref<Component>> components;
    components.reserve(target->ComponentCount());
    // Components that a handler adds are not in this snapshot, so they miss the current event.
    for (size_t i = 0; i < target->ComponentCount(); ++i)
        components.emplace_back(target->ComponentAt(i));
    const bool hover = event.kind == Kind::Enter || event.kind == Kind::Exit;
    // Decided once, before any handler runs. One awake component that catches touches is enough:
    // if one of three awake components does, all three get the call.
    const bool catches = std::any_of(components.begin(), components.end(), [](const auto& c) {
        return c && c->awake_ && c->CatchesTouches();
    });
    if (!catches && !hover) return;
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        // Checked again for each component, since an earlier handler may have destroyed it or
        // changed its awake_.
        if (!component || !component->awake_) continue;
        switch (event.kind) {
            case Kind::Down:
                CallGuard::Run(*component, "OnPress", [component] { component->OnPress(true); });
                break;
            case Kind::Up:
                CallGuard::Run(*component, "OnPress", [component] { component->OnPress(false); });
                break;
            case Kind::Click:
                CallGuard::Run(*component, "OnClick", [component] { component->OnClick(); });
                break;
            case Kind::Enter:
                CallGuard::Run(*component, "OnPointerEnter",
                               [component] { component->OnPointerEnter(); });
                break;
            case Kind::Exit:
                CallGuard::Run(*component, "OnPointerExit",
                               [component] { component->OnPointerExit(); });
                break;
        }
    }
}

}  // namespace silkline

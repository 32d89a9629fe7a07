#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/MethodKey.h"
#include "platform/core/Routine.h"
#include "platform/core/Trackable.h"

namespace silkline {

class Component;
class SceneObject;
class Runtime;

struct ComponentType;
class StepList;

namespace detail {
template <class T>
class PooledComponent;
}  // namespace detail

// Behaviour attached to a scene object. The runtime calls its lifecycle operations:
//   OnCreated    once, when its object is added to the scene (or first activated, if hidden);
//   OnEnabled    whenever it becomes active and enabled;
//   OnStarted    once, before its first frame step;
//   OnFrame      every frame, OnPhysicsStep every fixed physics step;
//   OnDisabled   whenever it stops being active and enabled;
//   OnDestroyed  once, when it or its object is destroyed, after OnDisabled;
//   OnQuit       when the application quits.
// Public fields of derived classes are the designer's values, set by scene builders.
class Component : public Trackable {
public:
    Component() = default;
    // Copies the designer's state (the enabled flag and the derived fields); never the lifecycle.
    Component(const Component& other) : Trackable(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& Object() const;
    Runtime& GetRuntime() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Created, enabled, and its object shown in the hierarchy.
    bool IsActiveAndEnabled() const { return awake_; }
    bool HasStarted() const { return started_; }
    bool IsCreated() const { return created_; }
    // The readable name of the component's class, for log lines.
    std::string TypeName() const;

    // Starts a routine that belongs to this component's object and runs it to its first wait.
    // A hidden object cannot start routines: the request is refused with a warning.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string name, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    // Stops every routine of this component started under the name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(const RoutineHandle& handle) const;

    // Calls an operation of this component after `seconds` of scaled game time.
    template <class T>
    void Invoke(void (T::*operation)(), double seconds) {
        static_assert(std::is_base_of_v<Component, T>);
        T* self = static_cast<T*>(this);
        ScheduleInvoke(
            MethodKey::Of(operation), [self, operation] { (self->*operation)(); }, seconds);
    }
    // Cancels every pending call of the operation on this component.
    template <class T>
    void CancelInvoke(void (T::*operation)()) {
        CancelInvokeKey(MethodKey::Of(operation));
    }
    template <class T>
    bool IsInvoking(void (T::*operation)()) const {
        return IsInvokingKey(MethodKey::Of(operation));
    }
    void CancelAllInvokes();

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}
    virtual void OnFrame() { steps_ &= static_cast<uint8_t>(~kHasFrameStep); }
    virtual void OnPhysicsStep() { steps_ &= static_cast<uint8_t>(~kHasPhysicsStep); }
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnQuit() {}

    // Pointer notifications, delivered to the active components of an object that catches
    // touches: the press goes down, comes up, and then the click follows.
    virtual void OnPress(bool /*down*/) {}
    virtual void OnClick() {}
    // A hovering pointer (a gaze) came onto the object, or went off it.
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    // True for the component that makes its object a touch target.
    virtual bool CatchesTouches() const { return false; }

private:
    friend class SceneObject;
    friend class Runtime;
    friend class CallGuard;
    friend class InputDispatcher;
    friend class RoutineScheduler;
    friend class StepList;
    template <class>
    friend class detail::PooledComponent;

    void ScheduleInvoke(MethodKey key, std::function<void()> call, double seconds);
    void CancelInvokeKey(const MethodKey& key);
    bool IsInvokingKey(const MethodKey& key) const;

    // The flags come first, where they share a cache line with the start of a small derived
    // class's own fields: the frame walk reads `awake_` just before it calls the step.
    bool enabled_ = true;
    bool created_ = false;
    bool awake_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyRequested_ = false;
    // The has-step bits are cleared the first time the base step runs (for a class whose type
    // could not tell), so that the runtime stops calling it; the in-list bits mark membership
    // of the frame's and the physics step's list, or a wait to join it. One byte, so that the
    // whole base stays within 48 bytes.
    static constexpr uint8_t kHasFrameStep = 1;
    static constexpr uint8_t kHasPhysicsStep = 2;
    static constexpr uint8_t kInFrameSteps = 4;
    static constexpr uint8_t kInPhysicsSteps = 8;
    uint8_t steps_ = kHasFrameStep | kHasPhysicsStep;
    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    // When it was created, in the runtime's order of creation calls: the order of the steps.
    uint64_t sequence_ = 0;
};

}  // namespace silkline

#include "platform/core/Component.h"

#include <algorithm>
#include <utility>

#include "platform/core/ComponentType.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"

namespace silkline {

std::string Component::TypeName() const {
    // Without a type record, the name comes from the dynamic class of the component, not from the
    // base.
    return type_ ? type_->Name() : DemangleTypeName(typeid(*this).name());
}

SceneObject& Component::Object() const {
    return *object_;
}

Runtime& Component::GetRuntime() const {
    return object_->GetRuntime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation, or without an object, only the flag is stored. Afterwards the runtime is
    // asked to bring the awake state into line with it.
    if (created_ && object_) GetRuntime().RefreshAwake(*this);
}

// ---------------------------------------------------------------- routines

RoutineHandle Component::StartRoutine(Routine routine) {
    return StartRoutine({}, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
    Runtime& runtime = GetRuntime();
    // Starting runs the routine up to its first wait: a call into components like any other, so
    // nothing it destroys is released under it.
    Runtime::BusyScope busy(runtime);
    return runtime.Routines().Start(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    GetRuntime().Routines().Stop(*this, handle);
}

void Component::StopRoutine(std::string_view name) {
    GetRuntime().Routines().StopNamed(*this, name);
}

void Component::StopAllRoutines() {
    GetRuntime().Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(const RoutineHandle& handle) const {
    return GetRuntime().Routines().IsRunning(handle);
}

// ---------------------------------------------------------------- delayed calls

void Component::ScheduleInvoke(MethodKey key, std::function<void()> call, double seconds) {
    // A destroyed component's calls were cancelled with it; a new one would outlive it.
    if (destroyed_) return;
    Runtime& runtime = GetRuntime();
    runtime.DelayedCalls().Schedule(*this, key, std::move(call),
                                    runtime.Elapsed() + std::max(0.0, seconds));
}

void Component::CancelInvokeKey(const MethodKey& key) {
    GetRuntime().DelayedCalls().Cancel(*this, key);
}

bool Component::IsInvokingKey(const MethodKey& key) const {
    return GetRuntime().DelayedCalls().IsPending(*this, key);
}

void Component::CancelAllInvokes() {
    GetRuntime().DelayedCalls().CancelAll(*this);
}

}  // namespace silkline

namespace silkline {
// The frame walk streams components through the cache: the base must stay small.
static_assert(sizeof(void*) != 8 || sizeof(Component) <= 48, "the component base grew");
}  // namespace silkline

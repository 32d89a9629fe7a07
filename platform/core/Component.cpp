#include "platform/core/Component.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"

namespace silkline {

std::string Component::TypeName() const {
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
    if (created_ && object_) GetRuntime().RefreshAwake(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetRuntime().StartRoutine(*this, {}, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
    return GetRuntime().StartRoutine(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    GetRuntime().StopRoutine(*this, handle);
}

void Component::StopRoutine(std::string_view name) {
    GetRuntime().StopRoutines(*this, name);
}

void Component::StopAllRoutines() {
    GetRuntime().StopAllRoutines(*this);
}

bool Component::IsRoutineRunning(const RoutineHandle& handle) const {
    return GetRuntime().IsRoutineRunning(handle);
}

void Component::ScheduleInvoke(MethodKey key, std::function<void()> call, double seconds) {
    GetRuntime().ScheduleInvoke(*this, key, std::move(call), seconds);
}

void Component::CancelInvokeKey(const MethodKey& key) {
    GetRuntime().CancelInvoke(*this, key);
}

bool Component::IsInvokingKey(const MethodKey& key) const {
    return GetRuntime().IsInvoking(*this, key);
}

void Component::CancelAllInvokes() {
    GetRuntime().CancelAllInvokes(*this);
}

}  // namespace silkline

namespace silkline {
// The frame walk streams components through the cache: the base must stay small.
static_assert(sizeof(void*) != 8 || sizeof(Component) <= 48, "the component base grew");
}  // namespace silkline

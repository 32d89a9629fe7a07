/*
 * Puts an on/off switch and a remembered attitude in front of a replaceable backend. Of creates
 * the service once per runtime and registers its poll; Install reuses that service and swaps only
 * the backend. Whenever the switch or the backend changes, SetActive keeps the backend in step
 * with the switch.
 */
#include "platform/sensors/Gyroscope.h"

#include <utility>

#include "platform/core/Runtime.h"
#include "platform/sensors/AbsentGyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"

namespace silkline {

Gyroscope::Gyroscope(std::unique_ptr<GyroscopeBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<AbsentGyroscope>()) {}

Gyroscope::~Gyroscope() {
    if (enabled_) backend_->SetActive(false);
}

Gyroscope& Gyroscope::Current() {
    return Of(Runtime::Current());
}

Gyroscope& Gyroscope::Of(Runtime& runtime) {
    // Returning early here also keeps a second pump from being registered.
    if (Gyroscope* found = runtime.FindService<Gyroscope>()) return *found;
    Gyroscope& installed =
        runtime.SetService(std::make_unique<Gyroscope>(std::make_unique<ScriptedGyroscope>()));
    // The service lives as long as the runtime and is never replaced (backends are), so the
    // pump may keep it.
    runtime.AddPump([&installed] { installed.Poll(); });
    return installed;
}

Gyroscope& Gyroscope::Install(Runtime& runtime, std::unique_ptr<GyroscopeBackend> backend) {
    Gyroscope& gyroscope = Of(runtime);
    gyroscope.SetBackend(std::move(backend));
    return gyroscope;
}

void Gyroscope::SetEnabled(bool enabled) {
    // Repeating the current state neither reaches the backend nor takes an extra reading.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    backend_->SetActive(enabled);
    // A sensor switched on reports at once, not a frame late.
    if (enabled_) Poll();
}

ScriptedGyroscope* Gyroscope::Scripted() const {
    return dynamic_cast<ScriptedGyroscope*>(backend_.get());
}

void Gyroscope::SetBackend(std::unique_ptr<GyroscopeBackend> backend) {
    // The other methods use backend_ without a null check, so null becomes an absent sensor.
    if (!backend) backend = std::make_unique<AbsentGyroscope>();
    // The old backend is switched off before the assignment destroys it.
    if (enabled_) backend_->SetActive(false);
    backend_ = std::move(backend);
    if (enabled_) backend_->SetActive(true);
}

void Gyroscope::Poll() {
    if (!enabled_) return;
    backend_->Poll();
    attitude_ = backend_->Attitude();
}

}  // namespace silkline

/*
 * Keeps the store as a service of a runtime; each lookup passes a factory for an in-memory store,
 * to serve until a host installs its own.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"

namespace silkline {

SettingsStore& SettingsStore::Current() {
    return Of(Runtime::Current());
}

SettingsStore& SettingsStore::Of(Runtime& runtime) {
    return runtime.Service<SettingsStore>([] { return std::make_unique<MemoryStore>(); });
}

SettingsStore& SettingsStore::Install(Runtime& runtime, std::unique_ptr<SettingsStore> store) {
    return runtime.SetService<SettingsStore>(std::move(store));
}

}  // namespace silkline

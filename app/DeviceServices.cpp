/*
 * Replaces the runtime's services by ones backed by the machine. The settings store is settled
 * first, because it decides the result and can end the installation; the clock, random generator,
 * locale, screen and sound follow and do not change that result.
 */
#include "app/DeviceServices.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdDeploymentSettings.h"
#include "platform/audio/AudioOutput.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/SystemTimeZone.h"
#include "platform/calendar/SystemWallClock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/locale/Locale.h"
#include "platform/random/Random.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/screen/SystemUrlOpener.h"
#include "platform/store/SqliteStore.h"

namespace silkline {

std::unique_ptr<SystemUrlOpener> MakeDesktopUrlOpener(const std::string& program) {
    // The browser that a store button opens is not told the ad network's key.
    return std::make_unique<SystemUrlOpener>(
        program, std::vector<std::string>{AdDeploymentSettings::kVariablePrefix});
}

DeviceServicesResult InstallDeviceServices(Runtime& runtime,
                                           const std::filesystem::path& dataDirectory) {
    // Starts from the weaker outcome and is raised only once the store has really opened.
    DeviceServicesResult result = DeviceServicesResult::SettingsInMemory;
    if (dataDirectory.empty()) {
        Log::Error("No usable data directory: settings are kept in memory for this run");
    } else {
        auto store =
            std::make_unique<SqliteStore>(dataDirectory / std::string(SqliteStore::kFileName));
        // Returning before Install leaves the runtime untouched, and the unique_ptr destroys the
        // store on the way out.
        if (store->IsDirectoryInUse()) return DeviceServicesResult::DataDirectoryInUse;
        // A store that did not open is installed all the same; only the result differs, staying at
        // SettingsInMemory.
        if (store->IsOpen()) result = DeviceServicesResult::Installed;
        SettingsStore::Install(runtime, std::move(store));
    }

    // The runtime takes ownership of each service handed over here.
    runtime.SetService(std::make_unique<LocalClock>(std::make_unique<SystemWallClock>(),
                                                    std::make_unique<SystemTimeZone>()));
    runtime.SetService(std::make_unique<Random>());
    runtime.SetService(std::make_unique<Locale>(Locale::FromEnvironment()));
    runtime.SetService(std::make_unique<DeviceScreen>(MakeDesktopUrlOpener()));
    // Without a sound card this stays silent, with one line that says so.
    runtime.Service<AudioOutput>().OpenDevice();
    return result;
}

}  // namespace silkline

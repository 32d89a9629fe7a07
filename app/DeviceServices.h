#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/screen/SystemUrlOpener.h"

namespace silkline {

class Runtime;

// The desktop's URL opener as the game starts it: `program` with the URL, and an environment
// without the deployment's ad network variables.
std::unique_ptr<SystemUrlOpener> MakeDesktopUrlOpener(const std::string& program = "xdg-open");

enum class DeviceServicesResult {
    // Everything installed; settings are saved in the data directory.
    Installed,
    // Everything installed, but settings live in memory for this run (a log line says why).
    SettingsInMemory,
    // Another process is using the data directory; nothing else was installed.
    DataDirectoryInUse,
};

// Replaces the runtime's deterministic defaults by the machine's own services: the settings
// store in `dataDirectory`, the system clock and time zone, an unseeded random generator, the
// locale's number format, the sound device and the desktop's URL opener. The store comes first:
// when another process holds the data directory, the game must stop before it does anything else,
// and the store's one line is all it prints.
DeviceServicesResult InstallDeviceServices(Runtime& runtime,
                                           const std::filesystem::path& dataDirectory);

}  // namespace silkline

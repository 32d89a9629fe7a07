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

// Replaces the runtime's deterministic defaults by the machine's own services: the settings
// store in `dataDirectory`, the system clock and time zone, an unseeded random generator, the
// locale's number format, the sound device and the desktop's URL opener. Returns false (with a log
// line) when the data directory is unusable; the game then keeps its settings in memory for this
// run.
bool InstallDeviceServices(Runtime& runtime, const std::filesystem::path& dataDirectory);

}  // namespace silkline

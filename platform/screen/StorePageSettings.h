#pragma once

#include <filesystem>
#include <string>

#include "platform/deployment/DeploymentFile.h"

namespace silkline {

class Runtime;

// Where the game's page in the app store is, per deployment: never part of the build, since a
// store listing changes without the code. Read like the ad network's values, the later source
// winning:
//   1. the file store.conf in the user's configuration directory ($XDG_CONFIG_HOME/silkline,
//      else ~/.config/silkline): lines of `name = value` with the name android_url, and `#`
//      comments;
//   2. the environment: SILKLINE_STORE_ANDROID_URL.
// Only http and https addresses are taken; anything else is ignored with a warning that names
// its source. Without an address the game offers no store button.
struct StorePageSettings {
    static constexpr const char* kFileName = "store.conf";
    static constexpr const char* kAndroidUrlName = "android_url";
    static constexpr const char* kAndroidUrlVariable = "SILKLINE_STORE_ANDROID_URL";

    std::string androidUrl;

    using EnvironmentLookup = DeploymentFile::EnvironmentLookup;

    static StorePageSettings Load(const EnvironmentLookup& environment,
                                  const std::filesystem::path& file);
    // The process environment and the default file.
    static StorePageSettings LoadFromSystem();
    // The default file's path; empty when there is neither a configuration nor a home directory.
    static std::filesystem::path DefaultFile(const EnvironmentLookup& environment);

    // The settings of the current runtime, or of the given one: empty until a host installs them.
    static const StorePageSettings& Current();
    static const StorePageSettings& Of(Runtime& runtime);
    static void Install(Runtime& runtime, StorePageSettings settings);
};

}  // namespace silkline

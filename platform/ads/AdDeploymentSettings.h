#pragma once

#include <filesystem>
#include <string>

#include "platform/deployment/DeploymentFile.h"

namespace silkline {

// The deployment's ad network values: the SDK key and the ad unit identifiers of the three
// formats. They are never part of the build, since a key inside a binary can be read out of
// it, and never written to the log. They come from, the later source winning value by value:
//   1. the file ads.conf in the user's configuration directory ($XDG_CONFIG_HOME/silkline, else
//      ~/.config/silkline), lines of `name = value` with the names sdk_key, banner_id,
//      interstitial_id and rewarded_id, and `#` comments. As it holds a secret it is read only
//      when it is a regular file of the user's own that nobody else may read or write (mode
//      0600); otherwise it is refused with a warning.
//   2. the environment: SILKLINE_ADS_SDK_KEY, SILKLINE_ADS_BANNER_ID,
//      SILKLINE_ADS_INTERSTITIAL_ID, SILKLINE_ADS_REWARDED_ID.
// Without a key the ad network runs in test mode.
struct AdDeploymentSettings {
    static constexpr const char* kFileName = "ads.conf";
    // Every variable below begins with it, so that a program the game starts can be given the
    // environment without them.
    static constexpr const char* kVariablePrefix = "SILKLINE_ADS_";
    static constexpr const char* kSdkKeyVariable = "SILKLINE_ADS_SDK_KEY";
    static constexpr const char* kBannerIdVariable = "SILKLINE_ADS_BANNER_ID";
    static constexpr const char* kInterstitialIdVariable = "SILKLINE_ADS_INTERSTITIAL_ID";
    static constexpr const char* kRewardedIdVariable = "SILKLINE_ADS_REWARDED_ID";

    std::string sdkKey;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;

    bool IsTestMode() const { return sdkKey.empty(); }

    using EnvironmentLookup = DeploymentFile::EnvironmentLookup;

    // Reads `file` (when it exists) and then the environment. A value that is malformed is
    // ignored with a warning that names its source, never its content.
    static AdDeploymentSettings Load(const EnvironmentLookup& environment,
                                     const std::filesystem::path& file);
    // The process environment and the default file.
    static AdDeploymentSettings LoadFromSystem();
    // The default file's path; empty when there is neither a configuration nor a home directory.
    static std::filesystem::path DefaultFile(const EnvironmentLookup& environment);

    // Keys are letters, digits and underscores; ad unit identifiers may carry hyphens too.
    static bool IsValidSdkKey(const std::string& value);
    static bool IsValidAdUnitId(const std::string& value);
};

}  // namespace silkline

/*
 * Fills the ad settings from a deployment file and the environment, accepting a value only if its
 * length and characters fit its kind. One table links each setting's names to the member it fills
 * and the check it gets; the shared file reader gets the names from that table and hands values
 * back by index. A rejected value is logged by its source and leaves the field as it was.
 */
#include "platform/ads/AdDeploymentSettings.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace silkline {

namespace fs = std::filesystem;

namespace {

constexpr bool HasVariablePrefix(const char* name) {
    return std::string_view(name).starts_with(AdDeploymentSettings::kVariablePrefix);
}
// Checked at compile time; a newly added variable has to be listed here too, or its prefix goes
// unchecked.
static_assert(HasVariablePrefix(AdDeploymentSettings::kSdkKeyVariable) &&
                  HasVariablePrefix(AdDeploymentSettings::kBannerIdVariable) &&
                  HasVariablePrefix(AdDeploymentSettings::kInterstitialIdVariable) &&
                  HasVariablePrefix(AdDeploymentSettings::kRewardedIdVariable),
              "a variable without the prefix would reach the programs the game starts");

constexpr size_t kMaxKeyLength = 256;
constexpr size_t kMaxAdUnitIdLength = 64;

bool IsWordCharacter(char c, bool hyphen) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           (hyphen && c == '-');
}

// True for an empty string, so both validators test for emptiness themselves.
bool AllWordCharacters(const std::string& value, bool hyphen) {
    for (char c : value) {
        if (!IsWordCharacter(c, hyphen)) return false;
    }
    return true;
}

// Which field a name of the file or the environment fills, and how it is checked.
struct Field {
    DeploymentFile::Setting names;
    // A pointer to member lets the loading callback assign to whichever field the table row names.
    std::string AdDeploymentSettings::*member;
    bool isKey;
};

// The position in this table is the index the loading callback receives, because File() passes the
// names on in the same order. A new setting needs only a row here to be read and checked.
const Field kFields[] = {
    {{"sdk_key", AdDeploymentSettings::kSdkKeyVariable}, &AdDeploymentSettings::sdkKey, true},
    {{"banner_id", AdDeploymentSettings::kBannerIdVariable},
     &AdDeploymentSettings::bannerId,
     false},
    {{"interstitial_id", AdDeploymentSettings::kInterstitialIdVariable},
     &AdDeploymentSettings::interstitialId,
     false},
    {{"rewarded_id", AdDeploymentSettings::kRewardedIdVariable},
     &AdDeploymentSettings::rewardedId,
     false},
};

const DeploymentFile& File() {
    // Built on the first call and reused by later loads; the language makes this initialisation
    // safe across threads.
    static const DeploymentFile file = [] {
        std::vector<DeploymentFile::Setting> settings;
        for (const Field& field : kFields)
            settings.push_back(field.names);
        return DeploymentFile("Ad settings", std::move(settings), "a key");
    }();
    return file;
}

}  // namespace

// Keys allow no hyphen while ad unit identifiers do: "ab-1" fails here but passes IsValidAdUnitId.
bool AdDeploymentSettings::IsValidSdkKey(const std::string& value) {
    return !value.empty() && value.size() <= kMaxKeyLength && AllWordCharacters(value, false);
}

bool AdDeploymentSettings::IsValidAdUnitId(const std::string& value) {
    return !value.empty() && value.size() <= kMaxAdUnitIdLength && AllWordCharacters(value, true);
}

fs::path AdDeploymentSettings::DefaultFile(const EnvironmentLookup& environment) {
    return DeploymentFile::DefaultPath(environment, kFileName);
}

AdDeploymentSettings AdDeploymentSettings::Load(const EnvironmentLookup& environment,
                                                const fs::path& file) {
    AdDeploymentSettings settings;
    File().Load(
        environment, file, [&settings](size_t index, std::string value, const std::string& source) {
            const Field& field = kFields[index];
            bool valid = field.isKey ? IsValidSdkKey(value) : IsValidAdUnitId(value);
            if (!valid) {
                // The message names where the value came from but not the value itself, which
                // keeps a mistyped key out of the log.
                Log::Warning("Ad settings: " + source + " is not a valid " +
                             (field.isKey ? "SDK key" : "ad unit identifier") + "; it is ignored");
                return;
            }
            settings.*field.member = std::move(value);
        });
    return settings;
}

AdDeploymentSettings AdDeploymentSettings::LoadFromSystem() {
    // The same lookup serves both the file's path and the variables, so the two cannot come from
    // different environments.
    const EnvironmentLookup& environment = DeploymentFile::ProcessEnvironment();
    return Load(environment, DefaultFile(environment));
}

}  // namespace silkline

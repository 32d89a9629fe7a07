#include "platform/ads/AdDeploymentSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/core/Log.h"

namespace silkline {

namespace fs = std::filesystem;

namespace {

constexpr bool HasVariablePrefix(const char* name) {
    return std::string_view(name).starts_with(AdDeploymentSettings::kVariablePrefix);
}
static_assert(HasVariablePrefix(AdDeploymentSettings::kSdkKeyVariable) &&
                  HasVariablePrefix(AdDeploymentSettings::kBannerIdVariable) &&
                  HasVariablePrefix(AdDeploymentSettings::kInterstitialIdVariable) &&
                  HasVariablePrefix(AdDeploymentSettings::kRewardedIdVariable),
              "a variable without the prefix would reach the programs the game starts");

}  // namespace

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxKeyLength = 256;
constexpr size_t kMaxAdUnitIdLength = 64;

std::string Trim(std::string_view text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

bool IsWordCharacter(char c, bool hyphen) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           (hyphen && c == '-');
}

bool AllWordCharacters(const std::string& value, bool hyphen) {
    for (char c : value) {
        if (!IsWordCharacter(c, hyphen)) return false;
    }
    return true;
}

// Which field a name of the file or the environment fills, and how it is checked.
struct Field {
    const char* fileName;
    const char* variable;
    std::string AdDeploymentSettings::*member;
    bool isKey;
};

const Field kFields[] = {
    {"sdk_key", AdDeploymentSettings::kSdkKeyVariable, &AdDeploymentSettings::sdkKey, true},
    {"banner_id", AdDeploymentSettings::kBannerIdVariable, &AdDeploymentSettings::bannerId, false},
    {"interstitial_id", AdDeploymentSettings::kInterstitialIdVariable,
     &AdDeploymentSettings::interstitialId, false},
    {"rewarded_id", AdDeploymentSettings::kRewardedIdVariable, &AdDeploymentSettings::rewardedId,
     false},
};

void Assign(AdDeploymentSettings& settings, const Field& field, std::string value,
            const std::string& source) {
    bool valid = field.isKey ? AdDeploymentSettings::IsValidSdkKey(value)
                             : AdDeploymentSettings::IsValidAdUnitId(value);
    if (!valid) {
        Log::Warning("Ad settings: " + source + " is not a valid " +
                     (field.isKey ? "SDK key" : "ad unit identifier") + "; it is ignored");
        return;
    }
    settings.*field.member = std::move(value);
}

// The file's text, or nothing when it is missing or must not be trusted.
std::optional<std::string> ReadPrivateFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            Log::Warning("Ad settings: " + file.string() +
                         " can't be opened: " + std::strerror(errno) + "; it is ignored");
        }
        return std::nullopt;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    // Checked on the open descriptor, so the file cannot be swapped between check and read.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Warning("Ad settings: " + file.string() + " is not a regular file; it is ignored");
        return std::nullopt;
    }
    if (info.st_uid != ::geteuid()) {
        Log::Warning("Ad settings: " + file.string() + " belongs to another user; it is ignored");
        return std::nullopt;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        Log::Warning("Ad settings: " + file.string() +
                     " holds a key but other users may read or change it; it is ignored "
                     "(chmod 600 it)");
        return std::nullopt;
    }
    if (static_cast<size_t>(info.st_size) > kMaxFileBytes) {
        Log::Warning("Ad settings: " + file.string() + " is too large; it is ignored");
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::Warning("Ad settings: " + file.string() +
                         " can't be read: " + std::strerror(errno) + "; it is ignored");
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > kMaxFileBytes) {
            Log::Warning("Ad settings: " + file.string() + " is too large; it is ignored");
            return std::nullopt;
        }
    }
    return text;
}

void ReadFile(AdDeploymentSettings& settings, const fs::path& file) {
    std::optional<std::string> text = ReadPrivateFile(file);
    if (!text) return;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        ++lineNumber;

        std::string content = Trim(line);
        if (content.empty() || content.front() == '#') continue;
        const std::string where = file.string() + " line " + std::to_string(lineNumber);
        size_t equals = content.find('=');
        if (equals == std::string::npos) {
            Log::Warning("Ad settings: " + where + " is not `name = value`; it is ignored");
            continue;
        }
        std::string name = Trim(std::string_view(content).substr(0, equals));
        std::string value = Trim(std::string_view(content).substr(equals + 1));
        const Field* field = nullptr;
        for (const Field& candidate : kFields) {
            if (name == candidate.fileName) field = &candidate;
        }
        if (!field) {
            // The name may be a mistyped value: it is not repeated.
            Log::Warning("Ad settings: " + where + " names no known setting; it is ignored");
            continue;
        }
        if (value.empty()) continue;
        Assign(settings, *field, std::move(value), field->fileName + (" in " + where));
    }
}

}  // namespace

bool AdDeploymentSettings::IsValidSdkKey(const std::string& value) {
    return !value.empty() && value.size() <= kMaxKeyLength && AllWordCharacters(value, false);
}

bool AdDeploymentSettings::IsValidAdUnitId(const std::string& value) {
    return !value.empty() && value.size() <= kMaxAdUnitIdLength && AllWordCharacters(value, true);
}

fs::path AdDeploymentSettings::DefaultFile(const EnvironmentLookup& environment) {
    const char* configHome = environment("XDG_CONFIG_HOME");
    if (configHome && *configHome && fs::path(configHome).is_absolute()) {
        return fs::path(configHome) / "silkline" / kFileName;
    }
    const char* home = environment("HOME");
    if (home && *home && fs::path(home).is_absolute()) {
        return fs::path(home) / ".config" / "silkline" / kFileName;
    }
    return {};
}

AdDeploymentSettings AdDeploymentSettings::Load(const EnvironmentLookup& environment,
                                                const fs::path& file) {
    AdDeploymentSettings settings;
    if (!file.empty()) ReadFile(settings, file);
    for (const Field& field : kFields) {
        const char* value = environment(field.variable);
        if (!value || !*value) continue;
        Assign(settings, field, Trim(value), std::string("the variable ") + field.variable);
    }
    return settings;
}

AdDeploymentSettings AdDeploymentSettings::LoadFromSystem() {
    EnvironmentLookup environment = [](const char* name) -> const char* {
        return std::getenv(name);
    };
    return Load(environment, DefaultFile(environment));
}

}  // namespace silkline

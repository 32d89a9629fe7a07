#include "platform/screen/StorePageSettings.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/screen/UrlOpener.h"

namespace silkline {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

std::string Trim(std::string_view text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

void Assign(StorePageSettings& settings, std::string value, const std::string& source) {
    if (!UrlOpener::IsWebAddress(value)) {
        // The value is not repeated: it may be anything, including a line break.
        Log::Warning("Store page: " + source + " is not an http or https address; it is ignored");
        return;
    }
    settings.androidUrl = std::move(value);
}

void ReadFile(StorePageSettings& settings, const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        if (fs::exists(file, error)) {
            Log::Warning("Store page: " + file.string() + " is not a regular file; it is ignored");
        }
        return;
    }
    if (fs::file_size(file, error) > kMaxFileBytes || error) {
        Log::Warning("Store page: " + file.string() + " is too large; it is ignored");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Store page: " + file.string() + " can't be read; it is ignored");
        return;
    }
    std::string line;
    size_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string content = Trim(line);
        if (content.empty() || content.front() == '#') continue;
        const std::string where = file.string() + " line " + std::to_string(lineNumber);
        size_t equals = content.find('=');
        if (equals == std::string::npos) {
            Log::Warning("Store page: " + where + " is not `name = value`; it is ignored");
            continue;
        }
        std::string name = Trim(std::string_view(content).substr(0, equals));
        std::string value = Trim(std::string_view(content).substr(equals + 1));
        if (name != StorePageSettings::kAndroidUrlName) {
            Log::Warning("Store page: " + where + " names no known setting; it is ignored");
            continue;
        }
        if (!value.empty()) Assign(settings, std::move(value), name + " in " + where);
    }
}

}  // namespace

fs::path StorePageSettings::DefaultFile(const EnvironmentLookup& environment) {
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

StorePageSettings StorePageSettings::Load(const EnvironmentLookup& environment,
                                          const fs::path& file) {
    StorePageSettings settings;
    if (!file.empty()) ReadFile(settings, file);
    const char* value = environment(kAndroidUrlVariable);
    if (value && *value) {
        Assign(settings, Trim(value), std::string("the variable ") + kAndroidUrlVariable);
    }
    return settings;
}

StorePageSettings StorePageSettings::LoadFromSystem() {
    EnvironmentLookup environment = [](const char* name) -> const char* {
        return std::getenv(name);
    };
    return Load(environment, DefaultFile(environment));
}

const StorePageSettings& StorePageSettings::Current() {
    return Of(Runtime::Current());
}

const StorePageSettings& StorePageSettings::Of(Runtime& runtime) {
    return runtime.Service<StorePageSettings>();
}

void StorePageSettings::Install(Runtime& runtime, StorePageSettings settings) {
    runtime.SetService(std::make_unique<StorePageSettings>(std::move(settings)));
}

}  // namespace silkline

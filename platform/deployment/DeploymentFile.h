#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace silkline {

// The reading of a deployment's values: those that are never part of the build (keys, store
// addresses) because they change without the code or must not be read out of a binary. They
// come from, the later source winning value by value:
//   1. a file in the user's configuration directory ($XDG_CONFIG_HOME/silkline, else
//      ~/.config/silkline): lines of `name = value`, blank lines and `#` comments;
//   2. the environment, one variable per value.
// Every warning begins with the subject ("Ad settings") and names where a value stood, never
// the value: it may be a secret, or anything at all, a line break included.
class DeploymentFile {
public:
    // Reads a variable of the environment; nullptr when it is not set.
    using EnvironmentLookup = std::function<const char*(const char*)>;
    // Takes the value of setting `index` and where it came from, for a warning that names it.
    using Assign =
        std::function<void(std::size_t index, std::string value, const std::string& source)>;

    struct Setting {
        const char* name;      // in the file
        const char* variable;  // in the environment
    };

    // `secret` says what the file holds when it must be private ("a key"): it is then read only
    // when it is a regular file of the user's own that nobody else may read or write, and never
    // through a symbolic link. Without one, any readable file is read.
    DeploymentFile(const char* subject, std::vector<Setting> settings,
                   const char* secret = nullptr);

    // Hands every value found to `assign`: the file's line by line (when `file` is given and
    // exists), then the environment's, trimmed. A line that is not `name = value`, or names no
    // setting, is ignored with a warning; an empty value in the file is no value.
    void Load(const EnvironmentLookup& environment, const std::filesystem::path& file,
              const Assign& assign) const;

    // Where the file called `fileName` lives; empty when there is neither an absolute
    // configuration directory nor an absolute home directory.
    static std::filesystem::path DefaultPath(const EnvironmentLookup& environment,
                                             const char* fileName);
    // The process environment.
    static const EnvironmentLookup& ProcessEnvironment();

private:
    std::string subject_;
    std::vector<Setting> settings_;
    const char* secret_;
};

}  // namespace silkline

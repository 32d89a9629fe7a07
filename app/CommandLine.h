#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace silkline {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::filesystem::path dataDirectory;
    // Set when the arguments could not be read; the text says why.
    std::optional<std::string> error;

    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};

}  // namespace silkline

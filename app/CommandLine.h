#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace silkline {

struct CommandLine {
    bool help = false;
    bool headless = false;
    // The window, driven by the same autoplay as --headless.
    bool autoplay = false;
    // Write the image of the last frame here (PNG) and stop.
    std::filesystem::path screenshot;
    // Stop after this many frames (0: when the window closes or the autoplay ends).
    uint64_t frames = 0;
    // Write the frame times and the time to the first frame here.
    std::filesystem::path timing;
    std::filesystem::path dataDirectory;
    // Set when the arguments could not be read; the text says why.
    std::optional<std::string> error;

    // Frames a screenshot waits for when --frames does not say: two seconds of play.
    static constexpr uint64_t kScreenshotFrames = 120;

    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};

}  // namespace silkline

#pragma once

#include <chrono>
#include <optional>

namespace silkline {

class Runtime;
struct CommandLine;

// True when the environment names a display (X11, Wayland) or a video driver for SDL.
bool HasDisplay();

// Plays "game 1" in the window: by the player with the mouse and the keys, or by the autoplay,
// for a number of frames or until the window is closed; then the game quits and its settings
// are saved. Writes the screenshot and the frame timing the command line asks for. Returns the
// exit code, or nothing (after one line that says why) when no window could be opened: the
// caller then plays headless.
std::optional<int> PlayInWindow(Runtime& runtime, const CommandLine& line,
                                std::chrono::steady_clock::time_point processStart);

}  // namespace silkline

/*
 * Runs one whole session in a window and turns its outcome into an exit code. PlayInWindow opens
 * the host, registers the scenes and binds the keys before the first scene is loaded. Frames then
 * come from the host, either directly for a player or through an AutoplayDriver that borrows it.
 * After play it quits, saves the settings, and only then writes the timing and checks the
 * screenshot, so a failed output file does not cost the player's progress.
 */
#include "app/WindowPlay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowKeys.h"
#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/AutoplaySession.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/ImageFile.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/WindowHost.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"

namespace silkline {

namespace {

// The steady clock's reading just before the game was started, when whoever started it (the
// benchmark) passed one; else the start of main.
std::chrono::steady_clock::time_point Origin(std::chrono::steady_clock::time_point processStart) {
    if (const char* value = std::getenv("SILKLINE_EXEC_STEADY_NS")) {
        char* end = nullptr;
        const long long ns = std::strtoll(value, &end, 10);
        // The whole text must be a positive number. "12ab" stops at the a, and an empty value
        // reads as 0; both fall back to the start of main.
        if (end && *end == '\0' && ns > 0) {
            return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
        }
    }
    return processStart;
}

bool WriteTiming(const std::filesystem::path& file, const WindowHost& host,
                 std::chrono::steady_clock::time_point origin) {
    std::ofstream out(file, std::ios::trunc);
    // Stays at -1 when no frame was shown, which no real measurement from an earlier origin can
    // give. A frame at 5250 ms on the clock with an origin at 5000 ms is written as 250.
    double firstFrame = -1.0;
    if (auto ns = host.FirstFrameSteadyNanoseconds()) {
        const auto at = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(*ns));
        firstFrame = std::chrono::duration<double, std::milli>(at - origin).count();
    }
    out << "first_frame_ms " << firstFrame << "\n";
    out << "frames " << host.FramesRun() << "\n";
    out << "frame_ms";
    for (float ms : host.FrameMilliseconds())
        out << ' ' << ms;
    out << "\n";
    return static_cast<bool>(out);
}

}  // namespace

// A variable that is set but empty counts as missing. This reads the environment and does not try
// the display, so opening the window can still fail afterwards.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

std::optional<int> PlayInWindow(Runtime& runtime, const CommandLine& line,
                                std::chrono::steady_clock::time_point processStart) {
    const bool offscreen = !line.screenshot.empty() || !line.timing.empty();
    // Screenshots and timed runs need no display: SDL's offscreen driver gives them a GL
    // context through EGL (a video driver named in the environment still wins).
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    WindowHost::Options options;
    options.hidden = offscreen;
    options.unpaced = offscreen;
    options.playerClosesAds = !line.autoplay;
    std::string error;
    std::unique_ptr<WindowHost> host = WindowHost::Open(runtime, options, &error);
    // Returns before the scenes are registered or loaded, leaving that to the headless play that
    // follows.
    if (!host) {
        Log::Warning("The window could not be opened (" + error + "): playing headless");
        return std::nullopt;
    }
    RegisterGameScenes(runtime);
    BindGame1Keys(*host, runtime);
    // Requested before any frame has run, so the wanted frame still lies ahead.
    if (!line.screenshot.empty()) host->RequestScreenshot(line.screenshot, line.frames);

    if (line.autoplay) {
        // Fewer frames than asked for: the player closed the window.
        AutoplayDriver driver(runtime, std::cout, [&](uint64_t count) -> uint64_t {
            const uint64_t run = host->RunFrames(count);
            if (run < count) throw AutoplayDriver::Stopped{};
            return run;
        });
        // The limit cuts the last batch short and the next call throws. With a limit of 120 and
        // 118 frames run, a request for 6 runs 2, and the request after it ends the autoplay.
        driver.LimitFrames(line.frames);
        try {
            LoadAndWait(driver, kGame1Scene);
            PlayGame1(driver);
        } catch (const AutoplayDriver::Stopped&) {
            driver.Say("");
            // Uses the host's frame count because the driver's misses a batch that was cut short:
            // the function above throws before returning its number.
            driver.Say(host->IsClosed() ? "Autoplay: the window was closed"
                                        : "Autoplay: stopped after " +
                                              std::to_string(host->FramesRun()) + " frames");
        }
    } else {
        runtime.LoadScene(kGame1Scene);
        if (line.frames > 0) {
            host->RunFrames(line.frames);
        } else {
            host->Run();
        }
    }
    // Closing the window may have requested the quit already. Saving comes afterwards, so settings
    // stored while quitting are saved too.
    if (!runtime.IsQuitRequested()) runtime.Quit();
    SettingsStore::Current().Save();

    int code = 0;
    std::string refusal;
    // The second condition below does the writing itself, so it is reached only when this check
    // has passed.
    if (!line.timing.empty() && !ImageFile::CanWrite(line.timing, &refusal)) {
        Log::Error("The timing could not be written: " + refusal);
        code = 1;
    } else if (!line.timing.empty() && !WriteTiming(line.timing, *host, Origin(processStart))) {
        Log::Error("The timing could not be written to '" + line.timing.string() + "'");
        code = 1;
    }
    if (!line.screenshot.empty()) {
        // Three outcomes: no value means the frame was never reached, an empty text means success,
        // and any other text is the reason for the failure.
        const std::optional<std::string> result = host->ScreenshotResult();
        if (!result) {
            Log::Error("No screenshot: the game stopped before frame " +
                       std::to_string(line.frames));
            code = 1;
        } else if (!result->empty()) {
            Log::Error("The screenshot could not be written: " + *result);
            code = 1;
        }
    }
    return code;
}

}  // namespace silkline

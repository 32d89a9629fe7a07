#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace silkline {

class Runtime;
class SceneObject;

// Runs the game in an SDL2 window with an OpenGL 3.3 core context, drawing the scene in the
// frame's Draw step.
//
// - Shape: portrait 540 x 960 or landscape 960 x 540, from the device screen's orientation; a
//   change of orientation reshapes the window, and the player may resize it.
// - Input: the left mouse button is the touch. Press down, press up and click reach the object
//   under the pointer that the screen canvas's layout names (Runtime::Press and Click, the same
//   path as the autoplay's taps); the pointer's position feeds the screen pointer. Bound keys
//   tap objects; the arrows and W A S D feed the "Horizontal" and "Vertical" axes.
// - Ads: the simulated network's banner and full-screen ads are drawn over the game; while a
//   full-screen ad is up every click (and Escape) goes to it.
// - Closing the window ends Run; the caller then quits the game.
class WindowHost {
public:
    struct Options {
        std::string title = "Silkline";
        // A window that is never shown, for screenshots and benchmarks.
        bool hidden = false;
        // Run frames as fast as they come instead of at 60 a second.
        bool unpaced = false;
        // The player closes full-screen ads with a click; without a player (the autoplay) they
        // close by themselves when they end.
        bool playerClosesAds = true;
        // 0: from the screen's orientation.
        int width = 0;
        int height = 0;
        std::filesystem::path fontFile;
    };

    // Opens the window and its context. On failure returns nothing and `error` says why (no
    // display, no GL 3.3).
    static std::unique_ptr<WindowHost> Open(Runtime& runtime, const Options& options,
                                            std::string* error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    Runtime& GetRuntime() const;

    // Interactive play on the real clock: frames until the window is closed or the game quits.
    // Returns the number of frames run.
    uint64_t Run();
    // Up to `count` frames of `frameSeconds` each on the runtime's manual clock (the autoplay's
    // way); stops early when the window is closed (the game is then asked to quit) or the game
    // quits.
    uint64_t RunFrames(uint64_t count, double frameSeconds = 1.0 / 60.0);
    bool IsClosed() const;

    // A key by SDL's name ("Space", "Return", "1", "Escape") taps what `target` gives at that
    // moment, as a click at the middle of that control would: press down when the key goes
    // down, press up and click when it comes up; nothing when the control is covered, switched
    // off or not on screen.
    void BindKey(const std::string& keyName, std::function<Ref<SceneObject>()> target);

    // The image of frame number `frame` (counted from 1 by this host) is written to `file` as
    // PNG; the result is then known from ScreenshotResult.
    void RequestScreenshot(std::filesystem::path file, uint64_t frame);
    // Empty while pending; then "" on success or why it failed.
    std::optional<std::string> ScreenshotResult() const;

    int PixelWidth() const;
    int PixelHeight() const;
    uint64_t FramesRun() const;
    // Milliseconds each frame took (events, the frame, drawing, the swap), and the steady clock's
    // time at the end of the first frame.
    const std::vector<float>& FrameMilliseconds() const;
    std::optional<int64_t> FirstFrameSteadyNanoseconds() const;

private:
    struct State;
    explicit WindowHost(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace silkline

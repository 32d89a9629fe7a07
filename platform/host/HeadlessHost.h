#pragma once

#include <cstdint>

namespace silkline {

class Runtime;

// Runs the frame loop without a window, on the runtime's manual clock: every frame lasts exactly
// `frameSeconds`, so a run takes no longer than its work and plays out the same every time. The
// headless autoplay drives the game through it, one batch of frames between its taps.
class HeadlessHost {
public:
    // Gives the runtime a manual clock when it has another one.
    explicit HeadlessHost(Runtime& runtime, double frameSeconds = 1.0 / 60.0);

    Runtime& GetRuntime() const { return runtime_; }
    double FrameSeconds() const { return frameSeconds_; }

    // Runs up to `count` frames and stops early once the game has asked to quit. Returns the
    // number of frames run.
    uint64_t RunFrames(uint64_t count);

private:
    Runtime& runtime_;
    double frameSeconds_;
};

}  // namespace silkline

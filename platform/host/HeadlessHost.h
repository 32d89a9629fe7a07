#pragma once

#include <cstdint>

namespace silkline {

class Runtime;

// Runs the frame loop without a window. On a manual clock every frame lasts exactly
// `frameSeconds` and the run takes no longer than the work itself; on the steady clock frames
// are paced to real time.
class HeadlessHost {
public:
    struct Options {
        double frameSeconds = 1.0 / 60.0;
        // Pace frames to the steady clock instead of moving the manual clock.
        bool realTime = false;
        // Stop after this many frames (0: only when the game quits).
        uint64_t maxFrames = 0;
    };

    HeadlessHost(Runtime& runtime, Options options);

    // Runs frames until the game quits or the frame limit is reached; then tells the game that
    // it quits. Returns the number of frames run.
    uint64_t Run();

private:
    Runtime& runtime_;
    Options options_;
};

}  // namespace silkline

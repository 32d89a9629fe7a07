#pragma once

#include <ostream>
#include <string_view>

#include "platform/core/Runtime.h"

namespace silkline {

// Plays the game headless as a player would: it moves the runtime's manual clock frame by frame,
// touches controls, and reports what happened on the output.
class AutoplayDriver {
public:
    AutoplayDriver(Runtime& runtime, std::ostream& out, double frameSeconds = 1.0 / 60.0)
        : runtime_(runtime), out_(out), frameSeconds_(frameSeconds) {}

    Runtime& GetRuntime() { return runtime_; }

    void Frames(int count) {
        for (int i = 0; i < count && !runtime_.IsQuitRequested(); ++i) {
            if (ManualClock* clock = runtime_.GetManualClock()) clock->Advance(frameSeconds_);
            runtime_.Frame();
        }
    }
    // Frames until `seconds` of the host's clock have passed.
    void RunFor(double seconds) {
        int frames = static_cast<int>(seconds / frameSeconds_ + 0.5);
        Frames(frames > 0 ? frames : 1);
    }
    // A tap on the control, delivered in the next frame.
    void Tap(SceneObject& control) {
        runtime_.Tap(control);
        Frames(1);
    }
    void Say(std::string_view line) { out_ << line << '\n'; }

private:
    Runtime& runtime_;
    std::ostream& out_;
    double frameSeconds_;
};

}  // namespace silkline

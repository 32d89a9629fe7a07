#pragma once

#include <ostream>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/host/HeadlessHost.h"

namespace silkline {

// Plays the game headless as a player would: it runs frames on the headless host, touches
// controls, and reports what happened on the output.
class AutoplayDriver {
public:
    AutoplayDriver(Runtime& runtime, std::ostream& out, double frameSeconds = 1.0 / 60.0)
        : host_(runtime, frameSeconds), out_(out) {}

    Runtime& GetRuntime() { return host_.GetRuntime(); }

    void Frames(int count) {
        if (count > 0) host_.RunFrames(static_cast<uint64_t>(count));
    }
    // Frames until `seconds` of the host's clock have passed.
    void RunFor(double seconds) {
        int frames = static_cast<int>(seconds / host_.FrameSeconds() + 0.5);
        Frames(frames > 0 ? frames : 1);
    }
    // A tap on the control, delivered in the next frame.
    void Tap(SceneObject& control) {
        GetRuntime().Tap(control);
        Frames(1);
    }
    void Say(std::string_view line) { out_ << line << '\n'; }

private:
    HeadlessHost host_;
    std::ostream& out_;
};

}  // namespace silkline

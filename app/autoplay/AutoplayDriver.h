#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/host/HeadlessHost.h"

namespace silkline {

// Plays the game as a player would: it runs frames on a host (the headless host unless it is
// given another way to run them, the window's), touches controls, and reports what happened on
// the output.
class AutoplayDriver {
public:
    // Runs up to that many frames of `frameSeconds` and returns how many ran.
    using FrameRunner = std::function<uint64_t(uint64_t)>;

    AutoplayDriver(Runtime& runtime, std::ostream& out, double frameSeconds = 1.0 / 60.0)
        : runtime_(runtime),
          headless_(std::in_place, runtime, frameSeconds),
          out_(out),
          frameSeconds_(frameSeconds) {}
    AutoplayDriver(Runtime& runtime, std::ostream& out, FrameRunner runFrames,
                   double frameSeconds = 1.0 / 60.0)
        : runtime_(runtime),
          runFrames_(std::move(runFrames)),
          out_(out),
          frameSeconds_(frameSeconds) {}

    // Thrown out of the autoplay when no more frames will run (the frame limit, or a way of
    // running frames that has stopped), so that it ends wherever it is instead of waiting on
    // frames that never come.
    struct Stopped {};

    Runtime& GetRuntime() { return runtime_; }

    // Lets no more than that many frames run in all (0: no limit); a frame past them throws
    // Stopped.
    void LimitFrames(uint64_t frames) { limit_ = frames; }
    uint64_t FramesRun() const { return framesRun_; }

    void Frames(int count) {
        if (count <= 0) return;
        auto wanted = static_cast<uint64_t>(count);
        if (limit_ > 0) {
            if (framesRun_ >= limit_) throw Stopped{};
            wanted = std::min(wanted, limit_ - framesRun_);
        }
        if (headless_) {
            framesRun_ += headless_->RunFrames(wanted);
        } else if (runFrames_) {
            framesRun_ += runFrames_(wanted);
        }
    }
    // Frames until `seconds` of the host's clock have passed.
    void RunFor(double seconds) {
        int frames = static_cast<int>(seconds / frameSeconds_ + 0.5);
        Frames(frames > 0 ? frames : 1);
    }
    // A tap on the control, delivered in the next frame.
    void Tap(SceneObject& control) {
        GetRuntime().Tap(control);
        Frames(1);
    }
    void Say(std::string_view line) { out_ << line << '\n'; }

private:
    Runtime& runtime_;
    std::optional<HeadlessHost> headless_;
    FrameRunner runFrames_;
    std::ostream& out_;
    double frameSeconds_;
    uint64_t limit_ = 0;
    uint64_t framesRun_ = 0;
};

}  // namespace silkline

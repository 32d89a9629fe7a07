#include "platform/host/HeadlessHost.h"

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"

namespace silkline {

HeadlessHost::HeadlessHost(Runtime& runtime, Options options)
    : runtime_(runtime), options_(options) {
    if (options_.realTime) {
        runtime_.SetClock(std::make_unique<SteadyClock>());
        // A stall (a debugger, a slow disk) must not come back as a burst of catch-up steps.
        runtime_.SetMaxFrameDelta(0.25);
    } else if (!runtime_.GetManualClock()) {
        runtime_.SetClock(std::make_unique<ManualClock>());
    }
}

uint64_t HeadlessHost::Run() {
    using Seconds = std::chrono::duration<double>;
    auto next = std::chrono::steady_clock::now();
    uint64_t frames = 0;
    while (!runtime_.IsQuitRequested() &&
           (options_.maxFrames == 0 || frames < options_.maxFrames)) {
        if (options_.realTime) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                Seconds(options_.frameSeconds));
            std::this_thread::sleep_until(next);
        } else {
            runtime_.GetManualClock()->Advance(options_.frameSeconds);
        }
        runtime_.Frame();
        ++frames;
    }
    if (!runtime_.IsQuitRequested()) runtime_.Quit();
    return frames;
}

}  // namespace silkline

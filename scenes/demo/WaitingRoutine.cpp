/*
 * Starts one coroutine that slows the game clock, sits through a scaled and then a real wait, and
 * reports both clocks after each.
 */
#include "scenes/demo/WaitingRoutine.h"

#include <cstdio>

#include "platform/core/FrameTime.h"

namespace silkline {

namespace {

std::string Format(const char* what, double scaled, double real) {
    // snprintf cuts a longer line to 127 characters and its terminator.
    char line[128];
    std::snprintf(line, sizeof line, "%s at %.2f s of game time, %.2f s of real time", what, scaled,
                  real);
    return line;
}

}  // namespace

void WaitingRoutine::OnStarted() {
    StartRoutine("Wait", Wait());
}

Routine WaitingRoutine::Wait() {
    // Set before the first wait so that the slowdown stretches it.
    FrameTime::SetScale(slowTimeScale);
    co_await WaitSeconds{scaledSeconds};
    if (report) {
        report(Format("Scaled wait over", FrameTime::Elapsed(), FrameTime::UnscaledElapsed()));
    }
    co_await WaitRealSeconds{realSeconds};
    if (report) {
        report(Format("Real wait over", FrameTime::Elapsed(), FrameTime::UnscaledElapsed()));
    }
    // Normal speed returns only after both waits, and it is 1 whatever the scale was before.
    FrameTime::SetScale(1.0f);
    done_ = true;
}

}  // namespace silkline

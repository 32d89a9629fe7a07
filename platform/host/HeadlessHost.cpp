/*
 * Plays frames back to back: each pass advances the manual clock by the fixed step first, so the
 * frame that follows already sees its new time.
 */
#include "platform/host/HeadlessHost.h"

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"

namespace silkline {

// A step that is zero, negative or NaN becomes a sixtieth of a second.
HeadlessHost::HeadlessHost(Runtime& runtime, double frameSeconds)
    : runtime_(runtime), frameSeconds_(frameSeconds > 0.0 ? frameSeconds : 1.0 / 60.0) {
    if (!runtime_.GetManualClock()) runtime_.SetClock(std::make_unique<ManualClock>());
}

uint64_t HeadlessHost::RunFrames(uint64_t count) {
    uint64_t frames = 0;
    while (frames < count && !runtime_.IsQuitRequested()) {
        runtime_.GetManualClock()->Advance(frameSeconds_);
        runtime_.Frame();
        ++frames;
    }
    return frames;
}

}  // namespace silkline

/*
 * Moves a factor between 0 and 1 and passes the curve's value at it to the subclass's Apply. Play
 * calls and enables only set flags; OnFrame turns a waiting enable into a play, advances the
 * factor and samples. ResetToBeginning is the one other place that samples.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/core/Runtime.h"

namespace silkline {

namespace {

// Float frame steps may fall a hair short of the end: four steps of 0.1 s over 0.4 s must end.
constexpr double kEndTolerance = 1e-6;

}  // namespace

void Tween::PlayForward() {
    Play(true);
}

void Tween::PlayReverse() {
    Play(false);
}

void Tween::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    SetEnabled(true);
    enablePending_ = false;
}

void Tween::ResetToBeginning() {
    factor_ = 0.0;
    forward_ = true;
    playing_ = false;
    enablePending_ = false;
    Sample();
}

bool Tween::IsPlaying() const {
    if (playing_) return true;
    // Switched on and about to start.
    double end = forward_ ? 1.0 : 0.0;
    return enablePending_ && playOnEnable && factor_ != end;
}

void Tween::OnEnabled() {
    enablePending_ = true;
}

void Tween::OnDisabled() {
    // Drops only the waiting auto-play; playing_ and the factor stay, so an interrupted play
    // continues from where it stood.
    enablePending_ = false;
}

void Tween::OnFrame() {
    if (enablePending_) {
        enablePending_ = false;
        double end = forward_ ? 1.0 : 0.0;
        if (playOnEnable && factor_ != end) playing_ = true;
    }
    if (!playing_) return;

    const Runtime& runtime = GetRuntime();
    double dt = ignoreTimeScale ? runtime.UnscaledDelta() : runtime.Delta();
    double direction = forward_ ? 1.0 : -1.0;
    if (duration > 0.0 && std::isfinite(duration)) {
        // With a duration of 0.4, a step of 0.1 moves the factor by 0.25.
        factor_ += direction * dt / duration;
    } else {
        factor_ = forward_ ? 1.0 : 0.0;
    }

    bool finished = false;
    if (forward_ && factor_ >= 1.0 - kEndTolerance) {
        factor_ = 1.0;
        finished = true;
    } else if (!forward_ && factor_ <= kEndTolerance) {
        factor_ = 0.0;
        finished = true;
    }
    Sample();
    if (finished) {
        // Cleared before the event, so that a handler which starts the tween again is not undone
        // here.
        playing_ = false;
        onFinished.Raise();
    }
}

}  // namespace silkline

#include "platform/ui/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Sprite.h"

namespace silkline {

namespace {

// Frame steps are floats: ten steps of 0.1 s may sum to a hair under one second, which must
// still count as ten frames at 10 per second.
constexpr double kFrameTolerance = 1e-6;

}  // namespace

void SpriteAnimation::Reset() {
    frame_ = 0;
    elapsed_ = 0.0;
    playing_ = true;
    ShowCurrentFrame();
}

void SpriteAnimation::OnStarted() {
    ShowCurrentFrame();
}

void SpriteAnimation::OnFrame() {
    if (!playing_ || frames.empty() || !std::isfinite(framesPerSecond) || framesPerSecond <= 0.0f)
        return;
    const Runtime& runtime = GetRuntime();
    elapsed_ += ignoreTimeScale ? runtime.UnscaledDelta() : runtime.Delta();

    const double count = static_cast<double>(frames.size());
    double position = std::max(0.0, elapsed_ * framesPerSecond + kFrameTolerance);
    if (position >= count) {
        if (loop) {
            // Drop whole cycles so that the clock stays small and a long frame skips ahead
            // instead of replaying every frame it missed.
            double cycles = std::floor(position / count);
            elapsed_ -= cycles * count / framesPerSecond;
            position -= cycles * count;
        } else {
            playing_ = false;
            position = count - 1.0;
        }
    }
    size_t frame = std::min(static_cast<size_t>(position), frames.size() - 1);
    if (frame != frame_) {
        frame_ = frame;
        ShowCurrentFrame();
    }
}

void SpriteAnimation::ShowCurrentFrame() const {
    if (frame_ >= frames.size()) return;
    if (Sprite* sprite = Object().Find<Sprite>()) sprite->SetImage(frames[frame_]);
}

}  // namespace silkline

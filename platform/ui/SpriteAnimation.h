#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace silkline {

// Flip-book animation: shows its frames one after another on the Sprite of the same object.
class SpriteAnimation : public Component {
public:
    // Image names, in playing order.
    std::vector<std::string> frames;
    float framesPerSecond = 30.0f;
    // Starts over after the last frame; otherwise stops on it.
    bool loop = true;
    // Game time by default: most flip-books are effects of play itself, so a pause at time
    // scale 0 must freeze them with everything else. Animations of menus that stay live while
    // the game is paused set this to run on real time.
    bool ignoreTimeScale = false;

    // Back to the first frame, shown at once, and playing again (also after a one-shot ended).
    void Reset();
    size_t CurrentFrame() const { return frame_; }
    // False once a one-shot animation has shown its last frame for a full frame time.
    bool IsPlaying() const { return playing_; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void ShowCurrentFrame() const;

    size_t frame_ = 0;
    // Seconds into the current cycle; kept in double so that long runs of float frame steps
    // land on frame boundaries where a player would expect them.
    double elapsed_ = 0.0;
    bool playing_ = true;
};

}  // namespace silkline

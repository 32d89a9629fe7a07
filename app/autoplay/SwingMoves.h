#pragma once

#include "app/autoplay/AutoplayDriver.h"
#include "platform/core/Vector3.h"
#include "scenes/minigames/swing/SwingContent.h"

namespace silkline {

// A player's hands on the web swing in touch mode: turning the view by dragging across the
// look area, walking with the touch pad, tapping the fire button. Each move runs the frames it
// takes, as a player's would, on the driver's host.
class SwingMoves {
public:
    SwingMoves(AutoplayDriver& driver, SwingContent content);

    // One drag that turns the view onto `target` (as far as the view may tilt).
    void LookAt(const Vector3& target);
    // A tap on the fire button, and the frames until the next physics step has taken the shot.
    void Fire();
    // Frames until the current pull is over (or `limitSeconds` passed); whether it ended.
    bool WaitForPull(double limitSeconds = 5.0);
    // Holds the pad at `forward` (-1..1) until `until` says stop or `limitSeconds` pass;
    // whether `until` said so.
    template <class Until>
    bool Walk(float forward, double limitSeconds, Until until) {
        HoldPad(forward);
        bool done = false;
        const int frames = static_cast<int>(limitSeconds * 60.0);
        for (int i = 0; i < frames && !done; ++i) {
            driver_.Frames(1);
            done = until();
        }
        ReleasePad();
        return done;
    }

    const SwingContent& Content() const { return content_; }

private:
    void HoldPad(float forward);
    void ReleasePad();

    AutoplayDriver& driver_;
    SwingContent content_;
};

}  // namespace silkline

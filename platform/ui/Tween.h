#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/KeyframeCurve.h"

namespace silkline {

// Moves a value of its object from a start to an end over `duration` seconds, through `curve`.
// Its progress (the factor) runs from 0 at the start to 1 at the end; playing forward drives it
// towards 1, playing in reverse towards 0, each from wherever it stands, so a reverse begun
// half-way takes half the duration. The value follows in the frame step; it is not touched while
// the tween stands still, except by ResetToBeginning.
//
// Switching a tween on is how a scene starts it: while `playOnEnable` is set, every enable plays
// it on in its current direction (a tween already at its end stays there).
class Tween : public Component {
public:
    // Seconds from start to end; 0 or less jumps to the end in one frame. A double, as every
    // duration is: callers wait it out in routines.
    double duration = 1.0;
    // Maps the factor (0..1) to the blend between the start and the end value.
    KeyframeCurve curve;
    // Real time by default: tweens slide and fade menus, which must keep moving while the game
    // is paused at time scale 0, and whose callers wait the tween's duration in real seconds.
    bool ignoreTimeScale = true;
    bool playOnEnable = true;
    // Raised when a play reaches its end (1 forward, 0 in reverse).
    Event<> onFinished;

    // Both enable the tween if it was switched off.
    void PlayForward();
    void PlayReverse();
    // Back to factor 0 with the start value applied at once, and stopped.
    void ResetToBeginning();

    double Duration() const { return duration; }
    bool IsPlaying() const;
    bool IsForward() const { return forward_; }
    float Factor() const { return static_cast<float>(factor_); }

protected:
    Tween() = default;
    Tween(const Tween&) = default;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    // Sets the object's value for a blend of `amount` between the start (0) and the end (1);
    // curves may overshoot either end.
    virtual void Apply(float amount) = 0;

private:
    void Play(bool forward);
    void Sample() { Apply(curve.Evaluate(static_cast<float>(factor_))); }

    double factor_ = 0.0;
    bool forward_ = true;
    bool playing_ = false;
    // An enable happened and its auto-play waits for the next frame step, so that fields set
    // right after the component was added (playOnEnable among them) are the ones that count.
    bool enablePending_ = false;
};

}  // namespace silkline

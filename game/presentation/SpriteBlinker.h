#pragma once

#include "game/presentation/SpriteBlinkerEndAction.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace silkline {

// Lets the UI sprite of its object pulse: its alpha fades to 0 and back to where it started at
// 1 / blinkDuration per second of game time, for a limited blink time, started by StartBlink or,
// when static, by itself.
//
// The blink time runs only while blinking, and a stop leaves it at startDelay: the first period
// after a fresh start lasts startDelay + blinkDuration, every later one blinkDuration. A static
// blinker therefore starts on its own only when startDelay is 0 or less, and once started it
// restarts on the frame after every stop.
class SpriteBlinker : public Component {
public:
    // Replaced by the sprite of this object when the blinker starts.
    Ref<Sprite> effectSprite;
    bool isStatic = false;
    // Seconds of blink time before the first stop is due. Other than 0, the sprite is also
    // hidden until blinking starts.
    float startDelay = 1.0f;
    float blinkDuration = 3.0f;
    SpriteBlinkerEndAction endAction = SpriteBlinkerEndAction::None;

private:
    bool isStarted = false;
    bool isForwardPlay = true;
    float blinkTimer = 0.0f;
    float startAlpha = 1.0f;

public:
    void StartBlink();
    void StopBlink();

    bool IsStarted() const { return isStarted; }
    float BlinkTimer() const { return blinkTimer; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void BlinkStep();
    bool IsPeriodOver() const { return blinkTimer >= startDelay + blinkDuration; }
};

}  // namespace silkline

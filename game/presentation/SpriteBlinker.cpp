/*
 * Moves the sprite's alpha a little each frame while isStarted is set, and adds the frame time to
 * blinkTimer. OnFrame first settles whether a static blinker has to start or stop, then runs
 * BlinkStep, which also ends a blink that a caller started once its period is over. Without a
 * sprite the timer still runs and blinking still stops.
 */
#include "game/presentation/SpriteBlinker.h"

#include "platform/core/FrameTime.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void SpriteBlinker::OnStarted() {
    effectSprite = Ref<Sprite>(Object().Find<Sprite>());
    Sprite* sprite = effectSprite.Get();
    if (!sprite) return;
    startAlpha = sprite->Alpha();
    if (startDelay != 0.0f) sprite->SetEnabled(false);
}

void SpriteBlinker::StartBlink() {
    isStarted = true;
    // Needed because OnStarted hides the sprite when there is a delay, and a SpriteOff stop hides
    // it too.
    if (Sprite* sprite = effectSprite.Get()) sprite->SetEnabled(true);
}

void SpriteBlinker::StopBlink() {
    isStarted = false;
    blinkTimer = startDelay;
    if (endAction == SpriteBlinkerEndAction::SpriteOff) {
        if (Sprite* sprite = effectSprite.Get()) sprite->SetEnabled(false);
    }
}

void SpriteBlinker::OnFrame() {
    if (isStatic) {
        if (blinkTimer >= startDelay && !isStarted) StartBlink();
        if (isStarted && IsPeriodOver()) StopBlink();
    }
    if (isStarted) BlinkStep();
}

void SpriteBlinker::BlinkStep() {
    const float dt = FrameTime::Delta();
    blinkTimer += dt;
    if (Sprite* sprite = effectSprite.Get()) {
        // A zero duration would divide to infinity: the fade then jumps end to end each frame.
        const float step = blinkDuration > 0.0f ? dt / blinkDuration : 1.0f;
        float alpha = sprite->Alpha();
        // With startAlpha 0.5 and blinkDuration 3 the fade down takes 1.5 seconds, as step is
        // measured against a full range of 1.
        if (isForwardPlay && alpha <= startAlpha) {
            alpha -= step;
            if (alpha <= 0.0f) {
                alpha = 0.0f;
                isForwardPlay = false;
            }
            sprite->SetAlpha(alpha);
        } else if (!isForwardPlay && alpha >= 0.0f) {
            alpha += step;
            if (alpha >= startAlpha) {
                alpha = startAlpha;
                isForwardPlay = true;
            }
            sprite->SetAlpha(alpha);
        }
    }
    if (isStarted && IsPeriodOver()) StopBlink();
}

}  // namespace silkline

/*
 * Swings the label and picture on this object between a remembered colour and the flash colour,
 * then paints the remembered one back. A left_ above zero is what marks a running flash.
 */
#include "game/presentation/Flash.h"

#include <cmath>

#include "platform/core/FrameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace silkline {

namespace {

constexpr float kTwoPi = 6.2831853f;

Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void Flash::Paint(const Colour& value) {
    if (Label* label = Object().Find<Label>()) label->colour = value;
    if (Sprite* picture = Object().Find<Sprite>()) picture->colour = value;
}

void Flash::Start() {
    // During a flash the object shows a mixed colour, so a restart must not store that as its own.
    if (!IsFlashing()) {
        const Label* label = Object().Find<Label>();
        const Sprite* picture = Object().Find<Sprite>();
        own_ = label ? label->colour : picture ? picture->colour : Colour::White();
    }
    left_ = seconds;
    Paint(colour);
}

void Flash::OnFrame() {
    if (!IsFlashing()) return;
    left_ -= FrameTime::UnscaledDelta();
    if (left_ <= 0.0f) {
        left_ = 0.0f;
        Paint(own_);
        return;
    }
    // On at the start, then off and on again `rate` times a second.
    const float on = 0.5f + 0.5f * std::cos((seconds - left_) * rate * kTwoPi);
    // At rate 3, `on` is 1 at the start, 0 after 1/6 s and 1 again after 1/3 s.
    Paint(Mix(own_, colour, on));
}

void Flash::OnDisabled() {
    if (!IsFlashing()) return;
    left_ = 0.0f;
    Paint(own_);
}

}  // namespace silkline

/*
 * Squeezes fill and opacity into 0..1 as they are set, testing for NaN first, since NaN fails
 * every ordering comparison.
 */
#include "platform/ui/Sprite.h"

#include <cmath>

#include "platform/core/MathUtil.h"

namespace silkline {

namespace {

float ToUnitRange(float value) {
    return std::isnan(value) ? 0.0f : Clamp01(value);
}

}  // namespace

void Sprite::SetFillAmount(float amount) {
    fillAmount_ = ToUnitRange(amount);
}

void Sprite::SetAlpha(float alpha) {
    alpha_ = ToUnitRange(alpha);
}

}  // namespace silkline

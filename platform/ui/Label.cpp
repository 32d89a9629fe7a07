/*
 * Clamps a label's opacity, catching NaN first because its comparisons fail.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/core/MathUtil.h"

namespace silkline {

void Label::SetAlpha(float alpha) {
    colour.a = std::isnan(alpha) ? 0.0f : Clamp01(alpha);
}

}  // namespace silkline

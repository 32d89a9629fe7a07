#include "platform/viewer/ViewFrameEffect.h"

#include <algorithm>

namespace silkline {

float ViewFrameEffect::CoverageAt(float x, float y, float aspect) const {
    if (!(aspect > 0.0f)) aspect = 1.0f;
    // Distances to the nearest edge in units of the shorter side, so that the frame is equally
    // wide all round in a wide view as in a tall one.
    const float width = aspect >= 1.0f ? aspect : 1.0f;
    const float height = aspect >= 1.0f ? 1.0f : 1.0f / aspect;
    const float dx = std::min(x, 1.0f - x) * width;
    const float dy = std::min(y, 1.0f - y) * height;
    const float distance = std::max(0.0f, std::min(dx, dy));
    if (distance <= border) return colour.a;
    if (fade <= 0.0f || distance >= border + fade) return 0.0f;
    const float t = 1.0f - (distance - border) / fade;
    // Smoothstep: the fade has no visible edge at either end.
    return colour.a * t * t * (3.0f - 2.0f * t);
}

}  // namespace silkline

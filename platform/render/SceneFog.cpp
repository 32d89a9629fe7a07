/*
 * Works out how far fog hides a surface and blends its colour accordingly, on settings held as a
 * runtime service.
 */
#include "platform/render/SceneFog.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Runtime.h"

namespace silkline {

SceneFog& SceneFog::Current() {
    return Of(Runtime::Current());
}

SceneFog& SceneFog::Of(Runtime& runtime) {
    return runtime.Service<SceneFog>();
}

float SceneFog::Visibility(float distance) const {
    if (!(density > 0.0f)) return 1.0f;
    // Density 0.01 at distance 100 gives d = 1 and a visibility of about 0.37.
    const float d = density * std::max(distance, 0.0f);
    return std::exp(-d * d);
}

Colour SceneFog::Apply(const Colour& surface, float distance) const {
    // The surface keeps its own alpha; the fog's alpha only scales the blend.
    const float fog = (1.0f - Visibility(distance)) * Clamp01(colour.a);
    return {Lerp(surface.r, colour.r, fog), Lerp(surface.g, colour.g, fog),
            Lerp(surface.b, colour.b, fog), surface.a};
}

}  // namespace silkline

/*
 * Computes diffuse light from one sun plus ambient, on settings held as a runtime service.
 */
#include "platform/render/SceneLighting.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace silkline {

SceneLighting& SceneLighting::Current() {
    return Of(Runtime::Current());
}

SceneLighting& SceneLighting::Of(Runtime& runtime) {
    return runtime.Service<SceneLighting>();
}

Colour SceneLighting::LightFor(const Vector3& normal) const {
    // Negated because sunDirection points away from the sun.
    const Vector3 toSun = -sunDirection.Normalized();
    const float facing = std::max(0.0f, Vector3::Dot(normal.Normalized(), toSun));
    // Sums are not clamped: with the defaults, red reaches 1.42 facing the sun.
    return {ambient.r + sunColour.r * facing, ambient.g + sunColour.g * facing,
            ambient.b + sunColour.b * facing, 1.0f};
}

}  // namespace silkline

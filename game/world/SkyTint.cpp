/*
 * Blends the camera's background from the current fog each frame, leaving the fog untouched.
 */
#include "game/world/SkyTint.h"

#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneFog.h"
#include "platform/render/ViewCamera.h"

namespace silkline {

void SkyTint::OnFrame() {
    ViewCamera* camera = Object().Find<ViewCamera>();
    if (!camera) return;
    const SceneFog& fog = SceneFog::Current();
    // Density 0.01 with `fullDensity` 0.04 gives a quarter haze; a zero or negative `fullDensity`
    // keeps the clear sky.
    const float t = fullDensity > 0.0f ? Clamp01(fog.density / fullDensity) : 0.0f;
    const Colour& haze = fog.colour;
    camera->background = Colour(Lerp(clearSky.r, haze.r, t), Lerp(clearSky.g, haze.g, t),
                                Lerp(clearSky.b, haze.b, t), 1.0f);
}

}  // namespace silkline

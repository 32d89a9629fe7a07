/*
 * Carries one set of fog values from the scene to a shader: Of gathers them, Set uploads them, and
 * the GLSL text reads them under the same uniform names.
 */
#include "platform/opengl/GlFog.h"

#include "platform/opengl/GlProgram.h"
#include "platform/render/SceneFog.h"

namespace silkline {

// With density 0.01 at distance 100, d is 1 and fog is 1 - exp(-1), about 0.63, times the fog
// colour's alpha.
const char* const GlFog::kGlsl = R"(
uniform vec4 uFogColour;
uniform float uFogDensity;
uniform vec3 uEye;
vec3 Fogged(vec3 colour, vec3 position, bool additive) {
    if (uFogDensity <= 0.0) return colour;
    float d = uFogDensity * distance(position, uEye);
    float fog = (1.0 - exp(-d * d)) * uFogColour.a;
    return additive ? colour * (1.0 - fog) : mix(colour, uFogColour.rgb, fog);
}
)";

GlFog GlFog::Of(const SceneFog& fog, const Vector3& eye) {
    // Density 0 makes Fogged return the colour untouched.
    return {fog.colour, fog.IsOn() ? fog.density : 0.0f, eye};
}

void GlFog::Set(GlProgram& program) const {
    program.Set("uFogColour", colour.r, colour.g, colour.b, colour.a);
    program.Set("uFogDensity", density);
    program.Set("uEye", eye.x, eye.y, eye.z);
}

}  // namespace silkline

#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Vector3.h"

namespace silkline {

class GlProgram;
class SceneFog;

// The scene's fog as every shader draws it, exponential-squared in the distance from the eye,
// as SceneFog computes it headless. Added light fades out in fog; covering colours take the
// fog's colour.
struct GlFog {
    // The fog's uniforms and `vec3 Fogged(vec3 colour, vec3 position, bool additive)`, for a
    // fragment shader, after its #version line.
    static const char* const kGlsl;

    Colour colour;
    float density = 0.0f;  // no fog
    Vector3 eye;

    static GlFog Of(const SceneFog& fog, const Vector3& eye);
    // The uniforms of kGlsl, on a program in use.
    void Set(GlProgram& program) const;
};

}  // namespace silkline

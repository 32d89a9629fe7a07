/*
 * Constants and inline float helpers for angles and interpolation.
 */
#pragma once

#include <algorithm>

namespace silkline {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline constexpr float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t is not clamped: Lerp(2, 6, 1.5) gives 8.
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// An angle in degrees brought into 0..360.
float Repeat360(float degrees);

}  // namespace silkline

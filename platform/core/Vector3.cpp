#include "platform/core/Vector3.h"

#include <algorithm>

#include "platform/core/MathUtil.h"

namespace silkline {

Vector3 Vector3::Normalized() const {
    float length = Magnitude();
    if (length < 1e-5f) return Zero();
    return *this / length;
}

float Vector3::Angle(const Vector3& a, const Vector3& b) {
    float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float cosine = std::clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative value can round back up to exactly 360.
    if (r >= 360.0f) r = 0.0f;
    return r;
}

}  // namespace silkline

/*
 * A small value type for vector arithmetic: the operators return new vectors, and the compound
 * assignments are built on them. Magnitude, Distance and equality all rest on SqrMagnitude, which
 * needs no square root and so can be constexpr, as the two that take a root are not.
 */
#pragma once

#include <cmath>

namespace silkline {

// A 3D vector of 32-bit floats; y is up, z is forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero is not checked for here, so dividing by it gives infinities or NaN; Normalized tests
    // the length before it divides.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }

    // Two vectors are equal when they are closer than 1e-5, i.e. at a squared distance below
    // 1e-10: exact float comparison would make every transform round trip unequal.
    bool operator==(const Vector3& o) const { return SqrDistance(*this, o) < 1e-10f; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Enough for comparing lengths without a root, provided the limit is squared too: (3, 4, 0)
    // gives 25, where Magnitude gives 5.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order of the arguments sets the sign: Right x Up is Forward, and Up x Right is -Forward.
    // Parallel vectors give zero.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr float SqrDistance(const Vector3& a, const Vector3& b) {
        return (a - b).SqrMagnitude();
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    // The factor is not clamped, so values outside 0..1 go past the ends: from x = 0 to x = 10, t
    // = 1.5 gives 15.
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
    // Angle between two directions in degrees, 0..180.
    static float Angle(const Vector3& a, const Vector3& b);
};

// Lets the scalar stand on the left as well, which a member operator can't do.
constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

}  // namespace silkline

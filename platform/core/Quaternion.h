#pragma once

#include "platform/core/Vector3.h"

namespace silkline {

// A rotation as a unit quaternion (x, y, z, w), w the scalar part. Rotations compose by the
// Hamilton product: (a * b) rotates by b first, then by a.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Euler angles in degrees, applied about z first, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) {
        return Euler(degrees.x, degrees.y, degrees.z);
    }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The shortest rotation that turns direction `from` into direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());

    // Spherical interpolation along the shorter arc; t is clamped into 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t is clamped into 0..1.
    static Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle between two rotations in degrees, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // The Euler angles (degrees, each in 0..360) that Euler() turns back into this rotation.
    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    // Equal when they describe the same rotation (q and -q included), within float tolerance.
    bool operator==(const Quaternion& o) const;
};

}  // namespace silkline

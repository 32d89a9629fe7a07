/*
 * Builds, blends, compares and converts rotations, taking and returning angles in degrees.
 * Directions are normalised on entry, and one that comes out as zero gives Identity. Results of
 * matrix conversion and blending are normalised again, because Inverse and the rotation of a
 * vector hold only for unit quaternions.
 */
#include "platform/core/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"

namespace silkline {

namespace {

// Takes a rotation matrix row by row. s is four times the component being recovered, and the
// branches pick one that is well away from zero, so dividing by s stays accurate. A half-turn
// about x has the diagonal 1, -1, -1: the trace is -1, the second branch gets s = 4, and so x = 1
// and w = 0.
Quaternion FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12,
                      double m20, double m21, double m22) {
    double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w))
        .Normalized();
}

Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), v);
    // The first product vanishes when v is parallel to right; up cannot be parallel to v as well.
    // The threshold expects a unit v.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), v);
    return axis.Normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // Applied about z, then x, then y: the product reads right to left.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    // A quaternion holds half the angle: 90 degrees gives a sine and cosine of 45 degrees, about
    // 0.707 each.
    double half = static_cast<double>(degrees) * kDegToRad * 0.5;
    float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = from.Normalized();
    Vector3 t = to.Normalized();
    if (f.SqrMagnitude() == 0.0f || t.SqrMagnitude() == 0.0f) return Identity();
    float d = Vector3::Dot(f, t);
    if (d >= 1.0f - 1e-6f) return Identity();
    // For opposite directions both the cross product and 1 + d vanish, so the axis must come from
    // elsewhere; any perpendicular one gives a half-turn.
    if (d <= -1.0f + 1e-6f) return AngleAxis(180.0f, AnyPerpendicular(f));
    Vector3 axis = Vector3::Cross(f, t);
    // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is the tangent
    // of the half angle, so normalising is enough. At 90 degrees both are 1 and become 0.707.
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + d).Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // An up parallel to forward leaves no sideways direction, so any perpendicular one is taken.
    if (r.SqrMagnitude() < 1e-10f) r = AnyPerpendicular(f);
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // The right, up and forward axes are the columns of the matrix.
    return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // b and -b are the same rotation; flipping the sign when the dot product is negative takes the
    // shorter arc.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                      a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t)
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    double d = Dot(a, b);
    double sign = 1.0;
    if (d < 0.0) {
        d = -d;
        sign = -1.0;
    }
    // Nearly parallel rotations: the sine below vanishes and linear interpolation is exact enough.
    if (d > 0.9995) return Nlerp(a, b, t);
    double theta = std::acos(std::clamp(d, -1.0, 1.0));
    double sinTheta = std::sin(theta);
    // theta is half the angle between the rotations. For rotations 90 degrees apart and t = 0.5,
    // both weights are sin(22.5°) / sin(45°), about 0.541.
    double wa = std::sin((1.0 - t) * theta) / sinTheta;
    double wb = sign * std::sin(t * theta) / sinTheta;
    return Quaternion(
               static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
               static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q agree, and the cap keeps rounding above 1 from turning
    // acos into NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // acos is steep near 1 and would magnify rounding noise, so angles below about 0.16 degrees
    // read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Vector3 Quaternion::EulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz; see Euler().
    double qx = x, qy = y, qz = z, qw = w;
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // m12 is -sin(x), so x comes out within -90..90 and the other angles make up for it:
    // Euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation.
    double sinX = std::clamp(-m12, -1.0, 1.0);
    double ax = std::asin(sinX);
    double ay, az;
    if (std::fabs(sinX) < 0.9999995) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z takes 0.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {Repeat360(static_cast<float>(ax * kRadToDeg)),
            Repeat360(static_cast<float>(ay * kRadToDeg)),
            Repeat360(static_cast<float>(az * kRadToDeg))};
}

Quaternion Quaternion::Normalized() const {
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-12f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    Vector3 q(x, y, z);
    // Expands q * v * q⁻¹ into two cross products, which is valid only for a unit quaternion.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
    // The tolerance accepts rotations up to about 0.16 degrees apart, so equality is not
    // transitive.
    return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

}  // namespace silkline

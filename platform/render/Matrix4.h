#pragma once

#include <array>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace silkline {

// A 4 x 4 matrix of floats, column-major as OpenGL reads it: element (row r, column c) is
// m[c * 4 + r]. Points are columns and transform as M * p, so A * B applies B first.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(const Vector3& offset);
    static Matrix4 Rotation(const Quaternion& rotation);
    static Matrix4 Scaling(const Vector3& scale);
    // Scale first, then rotation, then translation: an object's local-to-world matrix.
    static Matrix4 TranslationRotationScale(const Vector3& position, const Quaternion& rotation,
                                            const Vector3& scale);
    // OpenGL's perspective projection of a view space that looks down -z: depth -near maps to
    // -1 and -far to +1 in normalised device coordinates.
    static Matrix4 Perspective(float verticalFovDegrees, float aspect, float nearPlane,
                               float farPlane);
    // A projection of the rectangle left..right x bottom..top of a view space that looks down
    // -z, for depths near..far.
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane);

    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const;
    // The point transformed with the homogeneous divide (w = 1 in, divided by w out).
    Vector3 TransformPoint(const Vector3& point) const;
    // The direction transformed without the translation.
    Vector3 TransformDirection(const Vector3& direction) const;
    // (x, y, z, w) of M * (point, 1), before any divide.
    std::array<float, 4> TransformHomogeneous(const Vector3& point) const;

    // The inverse; a singular matrix gives the identity.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;
};

}  // namespace silkline

/*
 * Builds, multiplies, applies and inverts 4 x 4 transforms. Most builders start from a default
 * matrix, which is the identity, and overwrite just the elements that differ; Perspective clears
 * it first. Points go through TransformHomogeneous and, in TransformPoint, a divide by w, while
 * directions use the upper left 3 x 3 alone.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

#include "platform/core/MathUtil.h"

namespace silkline {

Matrix4 Matrix4::Translation(const Vector3& offset) {
    Matrix4 result;
    result.At(0, 3) = offset.x;
    result.At(1, 3) = offset.y;
    result.At(2, 3) = offset.z;
    return result;
}

// Expects a unit quaternion; another length would distort the result. A quarter turn about y has y
// = w = 0.7071, so yy and wy are 0.5 and the third column, where +z goes, becomes (1, 0, 0).
Matrix4 Matrix4::Rotation(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.At(0, 0) = 1 - 2 * (yy + zz);
    r.At(0, 1) = 2 * (xy - wz);
    r.At(0, 2) = 2 * (xz + wy);
    r.At(1, 0) = 2 * (xy + wz);
    r.At(1, 1) = 1 - 2 * (xx + zz);
    r.At(1, 2) = 2 * (yz - wx);
    r.At(2, 0) = 2 * (xz - wy);
    r.At(2, 1) = 2 * (yz + wx);
    r.At(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4 Matrix4::Scaling(const Vector3& scale) {
    Matrix4 result;
    result.At(0, 0) = scale.x;
    result.At(1, 1) = scale.y;
    result.At(2, 2) = scale.z;
    return result;
}

Matrix4 Matrix4::TranslationRotationScale(const Vector3& position, const Quaternion& rotation,
                                          const Vector3& scale) {
    Matrix4 result = Rotation(rotation);
    // Gives Rotation * Scaling without a full product: column 0 is where the x axis lands, so all
    // of it takes scale.x.
    for (int row = 0; row < 3; ++row) {
        result.At(row, 0) *= scale.x;
        result.At(row, 1) *= scale.y;
        result.At(row, 2) *= scale.z;
    }
    // Applied last, so the position is neither rotated nor scaled.
    result.At(0, 3) = position.x;
    result.At(1, 3) = position.y;
    result.At(2, 3) = position.z;
    return result;
}

Matrix4 Matrix4::Perspective(float verticalFovDegrees, float aspect, float nearPlane,
                             float farPlane) {
    // The cotangent of half the angle: 90 degrees gives 1, so a point as high above the axis as it
    // is far away lands on the top edge. The aspect must not be 0, nor the two planes equal, since
    // both are divided by below.
    const float f = 1.0f / std::tan(verticalFovDegrees * kDegToRad * 0.5f);
    Matrix4 r;
    // The identity's 1 in the bottom right corner would otherwise be added to w.
    r.m.fill(0.0f);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // With near 1 and far 3 this is -2 and the next element -3. Depth z = -1 gives 2 - 3 = -1 over
    // w = 1, and z = -3 gives 6 - 3 = 3 over w = 3, so the ends map to -1 and 1.
    r.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.At(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Puts -z into w, so the later divide shrinks things with distance.
    r.At(3, 2) = -1.0f;
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                              float farPlane) {
    Matrix4 r;
    // With left 0 and right 800 the scale is 0.0025 and the offset in the last column -1, so x = 0
    // maps to -1 and x = 800 to 1. Opposite sides must differ.
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    // Negative because depth grows towards -z while the result must grow with depth.
    r.At(2, 2) = -2.0f / (farPlane - nearPlane);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(row, k) * o.At(k, column);
            r.At(row, column) = sum;
        }
    }
    return r;
}

std::array<float, 4> Matrix4::TransformHomogeneous(const Vector3& p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        out[static_cast<size_t>(row)] =
            At(row, 0) * p.x + At(row, 1) * p.y + At(row, 2) * p.z + At(row, 3);
    }
    return out;
}

Vector3 Matrix4::TransformPoint(const Vector3& point) const {
    std::array<float, 4> h = TransformHomogeneous(point);
    // A point level with a perspective viewer has w = 0 and is left undivided. Behind the viewer w
    // is negative and still divides, which mirrors the point through the centre.
    const float w = h[3] != 0.0f ? h[3] : 1.0f;
    return {h[0] / w, h[1] / w, h[2] / w};
}

// The result is not normalised, so scale changes its length. Surface normals under uneven scale
// need the inverse transpose instead.
Vector3 Matrix4::TransformDirection(const Vector3& d) const {
    return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z,
            At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
            At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            r.At(row, column) = At(column, row);
    }
    return r;
}

// Divides the adjugate by the determinant, which handles projections as well as affine matrices.
Matrix4 Matrix4::Inverse() const {
    // Cofactors of the column-major array, expanded by hand (the classic 4 x 4 adjugate).
    const std::array<float, 16>& a = m;
    std::array<float, 16> inv{};
    // The cofactors are stored already transposed. The index pattern suits row-major and
    // column-major arrays alike, because the inverse of a transpose is the transpose of the
    // inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix, reusing cofactors computed above.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The threshold is absolute: a uniform scale of 1e-7 has determinant 1e-21 and so gives the
    // identity.
    if (std::fabs(det) < 1e-20f) return Identity();
    Matrix4 r;
    for (size_t i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

}  // namespace silkline

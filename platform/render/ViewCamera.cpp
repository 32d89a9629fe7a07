#include "platform/render/ViewCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/screen/DeviceScreen.h"

namespace silkline {

namespace {

// The game's world has z forward, OpenGL's view space looks down -z: one mirror between them.
Matrix4 FlipZ() {
    return Matrix4::Scaling(Vector3(1.0f, 1.0f, -1.0f));
}

}  // namespace

float ViewCamera::Aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    const DeviceScreen& screen = DeviceScreen::Current();
    const float width = static_cast<float>(screen.Width()) * std::max(viewport.width, 1e-6f);
    const float height = static_cast<float>(screen.Height()) * std::max(viewport.height, 1e-6f);
    return width / height;
}

Matrix4 ViewCamera::ViewMatrix() const {
    const SceneObject& object = Object();
    Matrix4 eye =
        Matrix4::TranslationRotationScale(object.Position(), object.Rotation(), Vector3::One());
    return FlipZ() * eye.Inverse();
}

Matrix4 ViewCamera::ProjectionMatrix() const {
    // Planes the projection cannot use are nudged rather than refused: a designer's zero near
    // plane must not turn the whole view into NaN.
    const float nearDistance = std::max(nearPlane, 1e-4f);
    const float farDistance = std::max(farPlane, nearDistance * 1.001f);
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return Matrix4::Perspective(fov, Aspect(), nearDistance, farDistance);
}

float ViewCamera::HalfHeightAtUnitDistance() const {
    return std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * kDegToRad * 0.5f);
}

// The viewport maths is done on the camera's own axes rather than through the inverse of the
// projection, so that it stays exact for any near and far planes.
Vector3 ViewCamera::WorldToViewportPoint(const Vector3& world) const {
    const SceneObject& object = Object();
    const Vector3 local = object.Rotation().Inverse() * (world - object.Position());
    const float halfHeight = HalfHeightAtUnitDistance();
    const float halfWidth = halfHeight * Aspect();
    // Behind the eye the point is projected through it, as a projection matrix would.
    const float depth = std::fabs(local.z) > 1e-12f ? local.z : 1e-12f;
    return {(local.x / (depth * halfWidth) + 1.0f) * 0.5f,
            (local.y / (depth * halfHeight) + 1.0f) * 0.5f, local.z};
}

Vector3 ViewCamera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const SceneObject& object = Object();
    return object.Position() +
           object.Rotation() * (LocalDirection(viewportPoint) * viewportPoint.z);
}

Ray ViewCamera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const SceneObject& object = Object();
    const Vector3 along = object.Rotation() * LocalDirection(viewportPoint);
    const float nearDistance = std::max(nearPlane, 0.0f);
    return {object.Position() + along * nearDistance, along.Normalized()};
}

Vector3 ViewCamera::LocalDirection(const Vector3& viewportPoint) const {
    const float halfHeight = HalfHeightAtUnitDistance();
    const float halfWidth = halfHeight * Aspect();
    return {(viewportPoint.x * 2.0f - 1.0f) * halfWidth,
            (viewportPoint.y * 2.0f - 1.0f) * halfHeight, 1.0f};
}

}  // namespace silkline

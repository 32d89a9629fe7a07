#include "platform/viewer/StereoViewer.h"

#include "platform/core/SceneObject.h"
#include "platform/sensors/Gyroscope.h"

namespace silkline {

StereoViewer* StereoViewer::On(const ViewCamera& camera) {
    for (StereoViewer* viewer : camera.Object().FindAll<StereoViewer>()) {
        if (viewer->IsActiveAndEnabled()) return viewer;
    }
    return nullptr;
}

Vector3 StereoViewer::EyePosition(Eye eye) const {
    const float side = eye == Eye::Left ? -0.5f : 0.5f;
    return Object().Position() + Object().Right() * (eyeSeparation * side);
}

ViewCamera::Rect StereoViewer::EyeViewport(Eye eye) {
    return {eye == Eye::Left ? 0.0f : 0.5f, 0.0f, 0.5f, 1.0f};
}

Quaternion StereoViewer::HeadRotation(const Quaternion& attitude) {
    // Undo the upright hold, then mirror the sensor's right-handed frame (z out of the screen)
    // into the scene's left-handed one (z ahead).
    const Quaternion upright = Quaternion::AngleAxis(90.0f, Vector3::Right());
    const Quaternion q = upright.Inverse() * attitude;
    return Quaternion(q.x, q.y, -q.z, -q.w).Normalized();
}

void StereoViewer::OnEnabled() {
    Gyroscope::Current().SetEnabled(true);
}

void StereoViewer::OnFrame() {
    if (headTracking) Object().SetLocalRotation(HeadRotation(Gyroscope::Current().Attitude()));
}

}  // namespace silkline

/*
 * Turns the object each frame towards a target built from three rotations: a base heading, the
 * reference rotation and the sensor's attitude. AttachGyro fills the fields this product reads,
 * and OnFrame only reads them, so the view starts from the headings held at attach time. The
 * sensor's own switch and the gyroEnabled flag are separate: one controls the readings, the other
 * whether they turn the object.
 */
#include "game/controls/GyroController.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/debugui/DebugPanel.h"
#include "platform/debugui/DebugText.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/sensors/Gyroscope.h"

namespace silkline {

void GyroController::OnCreated() {
    Instance = Ref<GyroController>(this);
}

void GyroController::OnStarted() {
    AttachGyro();
}

void GyroController::OnEnabled() {
    DebugPanel::Current().onDraw.Subscribe(this, &GyroController::DrawDebugPanel);
}

// Mirrors OnEnabled, so a disabled component draws nothing on the shared panel and a re-enabled
// one is not drawn twice.
void GyroController::OnDisabled() {
    DebugPanel::Current().onDraw.Unsubscribe(this, &GyroController::DrawDebugPanel);
}

void GyroController::EnableGyro() {
    Gyroscope::Current().SetEnabled(true);
}

void GyroController::DisableGyro() {
    Gyroscope::Current().SetEnabled(false);
}

void GyroController::OnFrame() {
    if (!gyroEnabled) return;
    SceneObject& object = Object();
    const Quaternion current = object.Rotation();
    // Without a parent the object's parent is the world, which is not turned.
    Quaternion base = cameraBase;
    if (takeParentRotation) {
        Ref<SceneObject> parent = object.Parent();
        base = parent ? parent->Rotation() : Quaternion::Identity();
    }
    // The reference is applied on the left of the attitude, in the sensor's own frame, and only
    // then is the result mirrored into the scene and turned by the base heading. Quaternion
    // products do not commute, so this order matters.
    const Quaternion attitude = Gyroscope::Current().Attitude();
    const Quaternion target = base * (ConvertRotation(referanceRotation * attitude) * GetRotFix());
    // With a factor of 0.1, a target 50 degrees away is approached by 5 degrees in this frame and
    // by 4.5 in the next if it holds still.
    object.SetRotation(Quaternion::Slerp(current, target, lowPassFilterFactor));
}

void GyroController::DrawDebugPanel() {
    if (!debug) return;
    DebugPanel& panel = DebugPanel::Current();
    Gyroscope& gyroscope = Gyroscope::Current();
    panel.Label(std::string("Orientation: ") +
                ScreenOrientationName(DeviceScreen::Current().Orientation()));
    panel.Label("Calibration: " + DebugText::Of(calibration));
    panel.Label("Camera base: " + DebugText::Of(cameraBase));
    panel.Label("input.gyro.attitude: " + DebugText::Of(gyroscope.Attitude()));
    panel.Label("transform.rotation: " + DebugText::Of(Object().Rotation()));

    // Toggles the sensor alone; gyroEnabled keeps its value.
    if (panel.Button("On/off gyro: " + DebugText::Of(gyroscope.IsEnabled()), 100.0f))
        gyroscope.SetEnabled(!gyroscope.IsEnabled());
    if (panel.Button("On/off gyro controller: " + DebugText::Of(gyroEnabled), 100.0f)) {
        if (gyroEnabled) {
            DetachGyro();
        } else {
            // Switching back on repeats the whole attach, so the present headings of phone and
            // object become the new starting point.
            AttachGyro();
        }
    }
    if (panel.Button("Update gyro calibration (Horizontal only)", 80.0f)) UpdateCalibration(true);
    if (panel.Button("Update camera base rotation (Horizontal only)", 80.0f))
        UpdateCameraBaseRotation(true);
    if (panel.Button("Reset base orientation", 80.0f)) ResetBaseOrientation();
    if (panel.Button("Reset camera rotation", 80.0f)) Object().SetRotation(Quaternion::Identity());
}

void GyroController::AttachGyro() {
    EnableGyro();
    gyroEnabled = true;
    // The order counts: the calibration uses the rotation fix set by the reset, and the reference
    // rotation is derived from both results, so it comes last.
    ResetBaseOrientation();
    UpdateCalibration(true);
    UpdateCameraBaseRotation(true);
    RecalculateReferenceRotation();
}

// Only stops the turning in OnFrame: the object keeps its last rotation and the sensor stays as it
// was.
void GyroController::DetachGyro() {
    gyroEnabled = false;
}

void GyroController::UpdateCalibration(bool onlyHorizontal) {
    const Quaternion attitude = Gyroscope::Current().Attitude();
    if (!onlyHorizontal) {
        calibration = attitude;
        return;
    }
    Vector3 forward = attitude * Vector3(0.0f, 0.0f, -1.0f);
    // The sensor's vertical is z, so dropping it leaves the heading. A phone lying flat, with an
    // identity attitude, gives (0, 0, -1) and then a zero vector, which has no heading to
    // calibrate to.
    forward.z = 0.0f;
    if (forward == Vector3::Zero()) {
        calibration = Quaternion::Identity();
    } else {
        calibration =
            Quaternion::FromToRotation(baseOrientationRotationFix * Vector3::Up(), forward);
    }
}

void GyroController::UpdateCameraBaseRotation(bool onlyHorizontal) {
    SceneObject& object = Object();
    if (!onlyHorizontal) {
        cameraBase = object.Rotation();
        return;
    }
    Vector3 forward = object.Forward();
    // The scene's vertical is y, unlike the sensor's z. An object looking straight up or down has
    // no heading left and gets the identity.
    forward.y = 0.0f;
    if (forward == Vector3::Zero()) {
        cameraBase = Quaternion::Identity();
    } else {
        cameraBase = Quaternion::FromToRotation(Vector3::Forward(), forward);
    }
}

void GyroController::ResetBaseOrientation() {
    baseOrientationRotationFix = GetRotFix();
    baseOrientation = baseOrientationRotationFix * baseIdentity;
}

void GyroController::RecalculateReferenceRotation() {
    // Equals the inverse of calibration * baseOrientation. A phone held upright at the calibrated
    // heading therefore multiplies out to the identity, and the target in OnFrame is just the base
    // rotation.
    referanceRotation = baseOrientation.Inverse() * calibration.Inverse();
}

// Since q and -q are the same rotation, negating z and w has the same effect as negating x and y.
// The identity (0, 0, 0, 1) becomes (0, 0, 0, -1), which still turns nothing.
Quaternion GyroController::ConvertRotation(const Quaternion& q) {
    // The sensor's right-handed frame mirrored into the scene's left-handed one.
    return Quaternion(q.x, q.y, -q.z, -q.w);
}

Quaternion GyroController::GetRotFix() const {
    // No correction for the screen's orientation: the gyroscope views are played in landscape.
    return Quaternion::Identity();
}

}  // namespace silkline

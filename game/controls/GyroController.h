#pragma once

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace silkline {

// The gyroscope camera: turns its object every frame towards the orientation the phone's
// gyroscope reports, corrected by the heading the sensor and the object had when it attached,
// and smoothed by a fixed share per frame. Its debug panel shows the rotations involved and
// offers toggles, recalibration and resets.
class GyroController : public Component {
public:
    static inline Static<Ref<GyroController>> Instance;

private:
    bool gyroEnabled = true;

public:
    // Applied per frame, not per second: the remaining turn shrinks to 90 % each frame.
    static constexpr float lowPassFilterFactor = 0.1f;
    // A quarter turn about x: the phone held upright rather than lying flat.
    const Quaternion baseIdentity = Quaternion::AngleAxis(90.0f, Vector3::Right());

private:
    Quaternion cameraBase = Quaternion::Identity();
    Quaternion calibration = Quaternion::Identity();
    Quaternion baseOrientation = Quaternion::AngleAxis(90.0f, Vector3::Right());
    Quaternion baseOrientationRotationFix = Quaternion::Identity();
    Quaternion referanceRotation = Quaternion::Identity();

public:
    bool debug = true;
    bool takeParentRotation = false;

    // Switch the phone's gyroscope sensor on and off (the control-mode manager does).
    void EnableGyro();
    void DisableGyro();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void DrawDebugPanel();
    void AttachGyro();
    void DetachGyro();
    void UpdateCalibration(bool onlyHorizontal);
    void UpdateCameraBaseRotation(bool onlyHorizontal);
    void ResetBaseOrientation();
    void RecalculateReferenceRotation();
    static Quaternion ConvertRotation(const Quaternion& q);
    Quaternion GetRotFix() const;
};

}  // namespace silkline

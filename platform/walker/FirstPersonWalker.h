#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/input/InputAxes.h"
#include "platform/walker/LookDragArea.h"
#include "platform/walker/WalkerControls.h"

namespace silkline {

class CapsuleVolume;

// The player's body in a first-person game: the upright capsule (a CapsuleVolume) on its object
// walks on the solids of the physics world under gravity, slides along walls, climbs slopes up
// to `slopeLimit` and is pushed clear of anything it ends up inside. Dynamic bodies do not stop
// it: it shoves them (give its object a kinematic SimulatedBody, which triggers and contacts
// also need; the walker adds one when there is none).
//
// It moves in the physics step, so it stands still at time scale 0 and moves the same at any
// frame rate. A script or a tween that moves the object carries the walker along: its fall then
// starts afresh from where it was put.
//
// Movement is relative to where the view looks, flattened onto the ground. The view turns from
// the look drag of `lookArea`: the object turns about the vertical, `view` (the head, with the
// camera) tilts up and down.
//
// What drives it comes from `controls`, asked once per frame step and once per physics step;
// without it, the input axes move it and the look drag turns it.
class FirstPersonWalker : public Component {
public:
    float walkSpeed = 5.0f;
    float runSpeed = 10.0f;
    bool running = false;
    // Times the world's gravity.
    float gravityMultiplier = 2.0f;
    // Steepest ground, in degrees, that still counts as ground.
    float slopeLimit = 50.0f;
    // Degrees of turn per UI unit of drag.
    float lookSensitivity = 0.15f;
    // How far the view tilts up or down, in degrees.
    float pitchLimit = 80.0f;
    Ref<SceneObject> view;
    Ref<LookDragArea> lookArea;
    std::string horizontalAxis = std::string(InputAxes::kHorizontal);
    std::string verticalAxis = std::string(InputAxes::kVertical);
    std::function<WalkerControls()> controls;

    void SetGravityMultiplier(float multiplier) { gravityMultiplier = multiplier; }
    // Walking and running at one speed.
    void SetWalkAndRunSpeed(float speed);

    bool IsGrounded() const { return grounded_; }
    float VerticalSpeed() const { return verticalSpeed_; }
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    WalkerControls CurrentControls() const;
    void Turn(const Vector3& drag);
    // Moves the capsule centre by `motion`, sliding along what it meets.
    Vector3 Slide(Vector3 center, Vector3 motion, float radius, float height);

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float verticalSpeed_ = 0.0f;
    bool grounded_ = false;
    bool hasLastPosition_ = false;
    Vector3 lastPosition_;
    bool warnedNoCapsule_ = false;
};

}  // namespace silkline

/*
 * Moves an upright capsule by sweeping it through the physics world. The frame step only turns the
 * body and the view; the physics step walks: it separates the capsule from overlaps, builds a
 * velocity from input and gravity, slides along what it hits, then probes for ground just below.
 * Slide and the probe share grounded_ and verticalSpeed_, which carry the fall from one step to
 * the next.
 */
#include "platform/walker/FirstPersonWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Runtime.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SimulatedBody.h"

namespace silkline {

namespace {

// The gap the walker keeps to what it touches, so that the next sweep starts clear of it.
constexpr float kSkin = 0.01f;
// How far below its feet it looks for ground to stay on when walking down a slope or a step.
constexpr float kGroundProbe = 0.08f;

// Brings an angle into -180..180, so that 350 becomes -10. Without it a slight upward tilt would
// read as 350 and be clamped to looking fully down.
float SignedDegrees(float degrees) {
    float d = Repeat360(degrees);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

void FirstPersonWalker::SetWalkAndRunSpeed(float speed) {
    walkSpeed = speed;
    runSpeed = speed;
}

void FirstPersonWalker::OnCreated() {
    yaw_ = SignedDegrees(Object().LocalEulerAngles().y);
    if (view) pitch_ = SignedDegrees(view->LocalEulerAngles().x);
}

void FirstPersonWalker::OnStarted() {
    // Triggers and contacts see the walker through a kinematic body that follows it.
    if (!Object().Find<SimulatedBody>()) Object().Add<SimulatedBody>().kinematic = true;
}

WalkerControls FirstPersonWalker::CurrentControls() const {
    return controls ? controls() : WalkerControls{};
}

void FirstPersonWalker::OnFrame() {
    const WalkerControls now = CurrentControls();
    // The drag is taken either way, so that it does not pile up while another mode turns the
    // view and then jump the view when this one takes over again.
    const Vector3 drag = lookArea ? lookArea->TakeDrag() : Vector3::Zero();
    if (now.lookTurnsView) Turn(drag);
}

void FirstPersonWalker::Turn(const Vector3& drag) {
    if (drag.x != 0.0f) {
        // Multiplying from the left turns about the parent's vertical, even if the body is tilted.
        // A drag of 100 at 0.15 turns 15 degrees.
        Object().SetLocalRotation(Quaternion::Euler(0.0f, drag.x * lookSensitivity, 0.0f) *
                                  Object().LocalRotation());
    }
    yaw_ = SignedDegrees(Object().LocalEulerAngles().y);
    if (!view) return;
    Vector3 angles = view->LocalEulerAngles();
    float pitch = SignedDegrees(angles.x);
    // The limit applies only on a drag, so a tilt set by other code stands until then. From level,
    // 100 units up at 0.15 gives a pitch of -15.
    if (drag.y != 0.0f) {
        // Dragging up looks up.
        pitch = std::clamp(pitch - drag.y * lookSensitivity, -pitchLimit, pitchLimit);
        view->SetLocalEulerAngles({pitch, angles.y, angles.z});
    }
    pitch_ = pitch;
}

void FirstPersonWalker::OnPhysicsStep() {
    CapsuleVolume* capsule = Object().Find<CapsuleVolume>();
    if (!capsule || !capsule->IsActiveAndEnabled()) {
        if (!warnedNoCapsule_) {
            Log::Warning("The walker on '" + Object().Name() +
                         "' has no active capsule volume and stands still");
        }
        warnedNoCapsule_ = true;
        return;
    }
    warnedNoCapsule_ = false;

    SceneObject& object = Object();
    const Vector3 scale = object.LossyScale();
    // A capsule stays round, so uneven scaling takes the wider of the two horizontal axes.
    const float radius = capsule->radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float height = capsule->height * std::fabs(scale.y);
    const Vector3 offset = object.Rotation() * Vector3::Scale(capsule->center, scale);
    const Vector3 position = object.Position();
    // Put somewhere by someone else (a pull along a web, a respawn): a fall starts afresh.
    if (hasLastPosition_ && !(position == lastPosition_)) {
        verticalSpeed_ = 0.0f;
        grounded_ = false;
    }

    PhysicsWorld& world = PhysicsWorld::Of(GetRuntime());
    const float dt = FrameTime::Delta();
    Vector3 center = world.SeparateCapsule(position + offset, radius, height, object);

    const WalkerControls now = CurrentControls();
    float sideways = now.sideways, forward = now.forward;
    if (now.movementFromAxes) {
        const InputAxes& axes = InputAxes::Current();
        sideways = axes.Axis(horizontalAxis);
        forward = axes.Axis(verticalAxis);
    }
    float amount = std::sqrt(sideways * sideways + forward * forward);
    // Full diagonal input (1, 1) becomes about (0.71, 0.71), no faster than straight ahead; weaker
    // input keeps its size and walks slower.
    if (amount > 1.0f) {
        sideways /= amount;
        forward /= amount;
    }

    Vector3 heading = view ? view->Forward() : object.Forward();
    heading.y = 0.0f;
    // Looking straight up or down leaves no direction on the ground, so the body's own is used, or
    // the world's forward if that is vertical as well.
    if (heading.SqrMagnitude() < 1e-6f) {
        heading = object.Forward();
        heading.y = 0.0f;
    }
    heading = heading.SqrMagnitude() < 1e-6f ? Vector3::Forward() : heading.Normalized();
    const Vector3 right = Vector3::Cross(Vector3::Up(), heading);
    const float speed = running ? runSpeed : walkSpeed;
    const Vector3 walk = (right * sideways + heading * forward) * speed;

    if (grounded_ && verticalSpeed_ < 0.0f) verticalSpeed_ = 0.0f;
    verticalSpeed_ += world.Gravity().y * gravityMultiplier * dt;
    // Ground has to be found again in this step, by the slide or by the probe after it.
    grounded_ = false;
    center = Slide(center, (walk + Vector3::Up() * verticalSpeed_) * dt, radius, height);

    // A rising walker is not pulled down, nor is one whose gravity is off or reversed.
    if (!grounded_ && verticalSpeed_ <= 0.0f && gravityMultiplier > 0.0f) {
        const float cosSlope = std::cos(slopeLimit * kDegToRad);
        auto ground = world.CastCapsule(center, center - Vector3::Up() * (kGroundProbe + kSkin),
                                        radius, height, object);
        if (ground && ground->normal.y >= cosSlope) {
            // Ground met at 0.05 lowers the capsule by 0.04 and leaves the gap.
            center.y -= std::max(0.0f, ground->distance - kSkin);
            grounded_ = true;
            verticalSpeed_ = 0.0f;
        }
    }

    object.SetPosition(center - offset);
    // Read back from the object because the next step compares exactly: a rounding difference
    // would pass for a move by someone else and restart the fall.
    lastPosition_ = object.Position();
    hasLastPosition_ = true;
}

Vector3 FirstPersonWalker::Slide(Vector3 center, Vector3 motion, float radius, float height) {
    PhysicsWorld& world = PhysicsWorld::Of(GetRuntime());
    const float cosSlope = std::cos(slopeLimit * kDegToRad);
    // Each hit bends the move, and a corner can take several. What is left after four rounds is
    // dropped.
    for (int round = 0; round < 4; ++round) {
        const float length = motion.Magnitude();
        if (length < 1e-6f) break;
        const Vector3 direction = motion / length;
        auto hit = world.CastCapsule(center, center + motion, radius, height, Object());
        if (!hit) {
            center += motion;
            break;
        }
        const float travel = std::max(0.0f, hit->distance - kSkin);
        center += direction * travel;
        const Vector3 normal = hit->normal;
        // A unit normal's y is the cosine of the slope: at a limit of 50 degrees, about 0.64 or
        // more counts as ground.
        if (normal.y >= cosSlope) {
            grounded_ = true;
            if (verticalSpeed_ < 0.0f) verticalSpeed_ = 0.0f;
        } else if (normal.y < -0.7f && verticalSpeed_ > 0.0f) {
            verticalSpeed_ = 0.0f;  // a ceiling
        }
        // What is left of the move, along the surface.
        Vector3 rest = direction * (length - travel);
        // Only the part into the surface goes: (1, -1, 0) on a flat floor leaves (1, 0, 0).
        motion = rest - normal * Vector3::Dot(rest, normal);
    }
    return center;
}

}  // namespace silkline

/*
 * Moves an object through a chain of straight legs between waypoints on opposite sides of its rest
 * position, each nearer to it as the damping factor falls from 1 to 0. StartShake replaces the
 * running routine with a new Shake, which plans a leg, advances along it frame by frame and plans
 * the next when it is done. Once the factor is 0 the waypoint is the origin itself, and the leg
 * planned after arriving there has no length, which ends the loop.
 */
#include "game/minigames/camerashake/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/random/Random.h"

namespace silkline {

CameraShake::Properties::Properties(float angle_, float strength_, float speed, float duration_,
                                    float noisePercent_, float dampingPercent_,
                                    float rotationPercent_)
    : angle(angle_),
      strength(strength_),
      maxSpeed(speed),
      duration(duration_),
      noisePercent(Clamp01(noisePercent_)),
      dampingPercent(Clamp01(dampingPercent_)),
      rotationPercent(Clamp01(rotationPercent_)) {}

void CameraShake::StartShake() {
    StartShake(shakeProperties);
}

void CameraShake::StartShake(const std::shared_ptr<Properties>& properties) {
    // Stopped before the null check, so a start without properties still ends the running shake
    // and leaves the object where it stands.
    if (currentShakeCoroutine) StopRoutine(currentShakeCoroutine);
    if (!properties) {
        Log::Warning("A camera shake was started without properties on " + Object().Name());
        return;
    }
    currentShakeCoroutine = StartRoutine(Shake(properties));
}

bool CameraShake::IsShaking() const {
    // The handle is not cleared when a shake ends by itself, so the routine has to be asked as
    // well.
    return currentShakeCoroutine && IsRoutineRunning(currentShakeCoroutine);
}

// Gives 1 at x = 0 and 0 at x = 1 for any damping. At x = 0.5, damping 0 has exponent 2 and yields
// 0.75^3, about 0.42; damping 1 has exponent 0.25 and yields about 0.004.
float CameraShake::DampingCurve(float x, float dampingPercent) {
    const float c = Clamp01(x);
    const float e = 2.0f - 1.75f * Clamp01(dampingPercent);
    return std::pow(1.0f - std::pow(c, e), 3.0f);
}

// The pointer is taken by value so that the routine shares ownership of the set; the reference p
// stays valid across frames because of it.
Routine CameraShake::Shake(std::shared_ptr<Properties> properties) {
    const Properties& p = *properties;
    float completionPercent = 0.0f;
    float movePercent = 0.0f;
    // Half a turn is taken off here because planning a leg adds one: the first leg then heads
    // along angle itself, give or take the noise.
    float angle_radians = p.angle * kDegToRad - kPi;
    Vector3 previousWaypoint;
    Vector3 currentWaypoint;
    float moveDistance = 0.0f;
    float speed = 0.0f;
    Quaternion targetRotation = Quaternion::Identity();
    Quaternion previousRotation = Quaternion::Identity();
    bool firstWaypoint = true;

    do {
        // Without a positive duration there is nothing to decay through: the shake is complete
        // from the start, and its only leg goes to rest at the minimum speed.
        const bool timed = p.duration > 0.0f;
        if (!timed) completionPercent = 1.0f;

        if (movePercent >= 1.0f || completionPercent == 0.0f || firstWaypoint) {
            firstWaypoint = false;
            const float d = DampingCurve(completionPercent, p.dampingPercent);
            const float r = Random::Current().Value();
            // Noise 0 turns back by exactly 180 degrees; noise 0.5 turns by 135 to 225 degrees for
            // r from 0 to 1.
            angle_radians += kPi + (r - 0.5f) * kPi * p.noisePercent;
            currentWaypoint = Vector3(std::cos(angle_radians) * p.strength * d,
                                      std::sin(angle_radians) * p.strength * d, 0.0f);
            previousWaypoint = Object().LocalPosition();
            moveDistance = Vector3::Distance(previousWaypoint, currentWaypoint);

            // x and y are swapped because a move along x tilts about y, and a move along y about
            // x. Normalizing makes the tilt depend on direction and damping, not on distance; a
            // waypoint at the origin has no direction and gets no tilt.
            Vector3 v(currentWaypoint.y, currentWaypoint.x, 0.0f);
            v = v.Magnitude() > 1e-5f ? v.Normalized() : Vector3::Zero();
            const float tilt = p.rotationPercent * d * maxAngle;
            targetRotation = Quaternion::Euler(v.x * tilt, v.y * tilt, 0.0f);
            previousRotation = Object().LocalRotation();
            movePercent = 0.0f;
            speed = p.minSpeed + d * (p.maxSpeed - p.minSpeed);

            // Checked before the transform is written, so a NaN or an infinity never reaches the
            // object.
            if (!std::isfinite(moveDistance) || !std::isfinite(speed) || !std::isfinite(tilt)) {
                Log::Warning("The camera shake on " + Object().Name() +
                             " has properties that are not numbers: it stops where it is");
                co_return;
            }
        }

        const float dt = FrameTime::Delta();
        if (timed) completionPercent += dt / p.duration;
        if (moveDistance == 0.0f) {
            movePercent = 1.0f;
        } else {
            // With dt 0.02, a leg of 0.5 units and speed 5, each frame adds 0.2, so the leg takes
            // about five frames.
            movePercent += dt / moveDistance * speed;
        }

        const float m = Clamp01(movePercent);
        Object().SetLocalPosition(previousWaypoint + (currentWaypoint - previousWaypoint) * m);
        Object().SetLocalRotation(Quaternion::Slerp(previousRotation, targetRotation, m));

        co_await NextFrame();
    } while (moveDistance > 0.0f);
}

}  // namespace silkline

#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"

namespace silkline {

// Shakes its object (the camera, or the rig that carries it) along a damped zigzag in its local
// x-y plane, tilting it a little, and brings it back to rest at the local origin with no tilt.
// One shake runs at a time: a new start stops the running one and goes on from wherever the
// object stands, so that consecutive shakes join without a jump.
class CameraShake : public Component {
public:
    // A shake's description. Property sets are shared: the running shake reads its set every
    // frame, so a designer's change to the set reaches the shake at once.
    class Properties {
    public:
        // Direction of the first move in the local x-y plane, degrees from +x towards +y.
        float angle = 0.0f;
        // Distance of the first waypoint from the rest position, in local units.
        float strength = 0.0f;
        // Units per second at the start (damping factor 1) and at the end (factor 0).
        float maxSpeed = 0.0f;
        float minSpeed = 0.0f;
        // Seconds from the start until the damping factor reaches 0.
        float duration = 0.0f;
        // Each 0..1: randomness of each change of direction, shape of the decay (0 slow, 1
        // fast), and tilt as a share of maxAngle.
        float noisePercent = 0.0f;
        float dampingPercent = 0.0f;
        float rotationPercent = 0.0f;

        Properties() = default;
        Properties(float angle, float strength, float speed, float duration, float noisePercent,
                   float dampingPercent, float rotationPercent);
    };

    std::shared_ptr<Properties> shakeProperties;
    // The largest tilt, in degrees.
    static constexpr float maxAngle = 10.0f;

private:
    RoutineHandle currentShakeCoroutine;

public:
    void StartShake();
    void StartShake(const std::shared_ptr<Properties>& properties);

    // A shake is running (it may stand still: a last leg at a minimum speed of 0 never ends).
    bool IsShaking() const;

private:
    Routine Shake(std::shared_ptr<Properties> properties);
    static float DampingCurve(float x, float dampingPercent);
};

}  // namespace silkline

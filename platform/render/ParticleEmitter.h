#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/render/ColourGradient.h"

namespace silkline {

// A particle simulation: it emits particles from its object, moves them in world space and lets
// them die after their lifetime. Each frame it advances by the frame's scaled time (real time
// with `useScaledTime` off), so a pause at time scale 0 freezes it; Simulate advances it by any
// time on request. A ParticleDrawable on the same object draws the live particles.
//
// Particles leave along the object's forward (+z), spread within `coneAngle`, or in every
// direction for the sphere shape. Everything random comes from a generator seeded with
// `randomSeed`, so the same settings and steps give the same particles.
class ParticleEmitter : public Component {
public:
    enum class Shape { Cone, Sphere };

    struct Burst {
        // Seconds into the cycle.
        float time = 0.0f;
        int count = 10;
    };

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Colour colour;
    };

    bool playOnStart = true;
    // A cycle lasts `duration` seconds; a looping emitter starts the next one at once, another
    // stops emitting after the first (its particles live on to their end).
    bool looping = true;
    float duration = 5.0f;
    // Particles per second while emitting.
    float emissionRate = 10.0f;
    std::vector<Burst> bursts;
    // Seconds each particle lives.
    float lifetime = 2.0f;
    // World units per second at birth.
    float startSpeed = 5.0f;
    // World units across at birth; `endSize` times that at death, linearly in between.
    float startSize = 1.0f;
    float endSize = 1.0f;
    Colour startColour = Colour::White();
    // Multiplies the start colour over each particle's life (0 at birth, 1 at death).
    ColourGradient colourOverLifetime;
    // Pull downwards, in multiples of 9.81 units per second squared.
    float gravity = 0.0f;
    Shape shape = Shape::Cone;
    // Half-angle of the cone in degrees.
    float coneAngle = 25.0f;
    // Particles are born within this distance of the object's position.
    float shapeRadius = 0.0f;
    int maxParticles = 1000;
    bool useScaledTime = true;
    uint32_t randomSeed = 1;

    // Starts emitting (a stopped emitter begins a new cycle); particles alive stay.
    void Play();
    // Stops emitting; the particles alive live on, unless `clear` removes them too.
    void Stop(bool clear = false);
    void Clear();
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Emits `count` particles now (within the particle limit).
    void Emit(int count);

    // Advances by `seconds` at once. With `withChildren` the emitters on the active objects below
    // advance too; with `restart` each starts over (cleared, at the start of its cycle, playing)
    // before it advances. Without it nothing is restarted: the particles go on where they are.
    void Simulate(float seconds, bool withChildren = true, bool restart = false);

    const std::vector<Particle>& Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }
    // Seconds into the current cycle.
    float CycleTime() const { return static_cast<float>(time_); }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void Restart();
    void Advance(float seconds);
    void Step(float dt);
    void Spawn(float age);
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    double time_ = 0.0;
    double emissionDebt_ = 0.0;
    std::mt19937 random_;
    bool seeded_ = false;
};

}  // namespace silkline

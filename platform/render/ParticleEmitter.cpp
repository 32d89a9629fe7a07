/*
 * Runs a particle simulation on the CPU. Frame updates and Simulate both end in Advance, which
 * cuts the time into short steps; each Step ages, removes and moves the living particles first,
 * then emits new ones through Spawn. A particle born inside a step is handed the time since its
 * birth, so its motion does not depend on where step borders fall. Random numbers are drawn one
 * after another from a single generator, so the order of the draws is part of the result.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FrameTime.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"

namespace silkline {

namespace {

// Long advances are cut into steps of at most this, so that emission, gravity and deaths come
// out the same whether time arrives in one call or in frames.
constexpr float kMaxStep = 1.0f / 30.0f;
constexpr float kGravity = 9.81f;

}  // namespace

void ParticleEmitter::OnStarted() {
    if (playOnStart) Play();
}

// Advances while stopped as well, so that particles left over from an earlier Play still move and
// die.
void ParticleEmitter::OnFrame() {
    Advance(useScaledTime ? FrameTime::Delta() : FrameTime::UnscaledDelta());
}

// Does nothing while already playing, so a repeated call cannot throw the cycle back to its start.
// Particles and the random sequence are left alone; Restart resets those.
void ParticleEmitter::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0.0;
    emissionDebt_ = 0.0;
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Restart() {
    particles_.clear();
    // Play returns early while this is set, so it has to be cleared first for the cycle to begin
    // again.
    playing_ = false;
    // The next draw seeds the generator anew, which makes the restarted run repeat the same random
    // sequence.
    seeded_ = false;
    Play();
}

// Seeding waits for the first draw, so a randomSeed set after construction but before any particle
// is born still counts.
float ParticleEmitter::Random01() {
    if (!seeded_) {
        random_.seed(randomSeed);
        seeded_ = true;
    }
    // 24 bits, so that the value is exact in a float and below 1.
    return static_cast<float>(random_() >> 8) / 16777216.0f;
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn(0.0f);
}

void ParticleEmitter::Spawn(float age) {
    // The age test also turns away a lifetime of zero or less, which keeps the division by
    // lifetime further down valid.
    if (static_cast<int>(particles_.size()) >= maxParticles || age >= lifetime) return;
    const SceneObject& object = Object();
    Vector3 direction;
    Vector3 offset;
    if (shape == Shape::Sphere) {
        const float z = Random01() * 2.0f - 1.0f;
        const float azimuth = Random01() * 2.0f * kPi;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = Vector3(ring * std::cos(azimuth), ring * std::sin(azimuth), z);
        // The cube root spreads births evenly through the ball's volume; a plain random factor
        // would crowd them at the centre.
        offset = direction * (shapeRadius * std::cbrt(Random01()));
    } else {
        // Uniform over the cap of the cone around +z.
        const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDegToRad);
        // Equal ranges of z cover equal areas of a sphere, so a uniform z gives even directions.
        // At 25 degrees cosMax is about 0.906 and z runs from there to 1; at 180 degrees it
        // reaches down to -1, the whole sphere.
        const float z = 1.0f - Random01() * (1.0f - cosMax);
        const float azimuth = Random01() * 2.0f * kPi;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = Vector3(ring * std::cos(azimuth), ring * std::sin(azimuth), z);
        // The square root does for the disc's area what the cube root does for the ball.
        const float r = shapeRadius * std::sqrt(Random01());
        const float around = Random01() * 2.0f * kPi;
        offset = Vector3(r * std::cos(around), r * std::sin(around), 0.0f);
    }
    const Vector3 worldDirection = object.Rotation() * direction;
    Particle particle;
    particle.velocity = worldDirection * startSpeed;
    particle.position = object.Position() + object.Rotation() * offset;
    particle.lifetime = lifetime;
    particle.age = 0.0f;
    particles_.push_back(particle);
    // Born part-way through the step: it has already lived and moved that long.
    Particle& born = particles_.back();
    born.age = std::max(0.0f, age);
    // Velocity changes before position, in the same order as in Step.
    born.velocity.y -= gravity * kGravity * born.age;
    born.position += born.velocity * born.age;
    const float life = Clamp01(born.age / lifetime);
    born.size = startSize * Lerp(1.0f, endSize, life);
    const Colour tint = colourOverLifetime.Evaluate(life);
    born.colour = {startColour.r * tint.r, startColour.g * tint.g, startColour.b * tint.b,
                   startColour.a * tint.a};
}

// An emitter that is not playing only has its living particles advanced, unless restart sets it
// playing.
void ParticleEmitter::Simulate(float seconds, bool withChildren, bool restart) {
    std::vector<ParticleEmitter*> emitters{this};
    if (withChildren) {
        for (ParticleEmitter* child : Object().FindAllInChildren<ParticleEmitter>()) {
            // This emitter is already first in the list; adding it again would advance it twice.
            if (child != this) emitters.push_back(child);
        }
    }
    for (ParticleEmitter* emitter : emitters) {
        if (restart) emitter->Restart();
        emitter->Advance(seconds);
    }
}

void ParticleEmitter::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0f)) return;
    // Only the last lifetime matters for what is alive at the end: skip the rest in one go.
    const float keep = std::max(lifetime, 0.0f) + kMaxStep;
    // With a lifetime of 2 and a duration of 5, advancing a fresh looping emitter by 10 seconds
    // keeps about 2.03, skips 7.97 and resumes at cycle time 2.97. Particles emitted in the
    // skipped stretch would be dead by the end.
    if (seconds > keep + kMaxStep) {
        const double skip = static_cast<double>(seconds - keep);
        particles_.clear();
        if (playing_) {
            time_ += skip;
            if (looping && duration > 0.0f) {
                time_ = std::fmod(time_, static_cast<double>(duration));
            } else if (time_ >= duration) {
                playing_ = false;
            }
        }
        seconds = keep;
    }
    while (seconds > 0.0f) {
        const float dt = std::min(seconds, kMaxStep);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleEmitter::Step(float dt) {
    for (Particle& p : particles_)
        p.age += dt;
    // Removal comes before the division by lifetime below and frees room under maxParticles for
    // this step's births.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * kGravity * dt;
        p.position += p.velocity * dt;
        const float life = Clamp01(p.age / p.lifetime);
        // Size and colour are worked out from the emitter's present settings, so changing those
        // affects living particles too, while lifetime stays as it was at birth. With startSize 2
        // and endSize 0.5, a particle halfway through life measures 1.5.
        p.size = startSize * Lerp(1.0f, endSize, life);
        const Colour tint = colourOverLifetime.Evaluate(life);
        p.colour = {startColour.r * tint.r, startColour.g * tint.g, startColour.b * tint.b,
                    startColour.a * tint.a};
    }
    // Emission follows the movement above because Spawn already moves newborns to the end of the
    // step.
    if (!playing_) return;

    // The floor of a millisecond keeps a looping emitter of zero duration from taking empty spans
    // forever.
    const double cycle = std::max(1e-3, static_cast<double>(duration));
    double remaining = dt;
    while (remaining > 0.0 && playing_) {
        const double begin = time_;
        // A span never crosses the end of a cycle, so a step that does is handled in two or more
        // parts.
        const double span = std::min(remaining, cycle - begin);
        const double end = begin + span;
        for (const Burst& burst : bursts) {
            const double at = burst.time;
            // The start of a span is excluded and its end included, so a burst on the border of
            // two spans fires once. Time 0 is the exception, since no earlier span could have
            // fired it.
            const bool due = (begin == 0.0 ? at >= begin : at > begin) && at <= end;
            if (!due) continue;
            for (int i = 0; i < burst.count; ++i)
                Spawn(static_cast<float>(end - at));
        }
        if (emissionRate > 0.0f) {
            // Fractions of a particle carry over to later spans. At 100 per second a step of 1/30
            // second adds 3.33: three births, aged about 0.023, 0.013 and 0.003 seconds, with 0.33
            // left over.
            emissionDebt_ += span * emissionRate;
            while (emissionDebt_ >= 1.0) {
                emissionDebt_ -= 1.0;
                // The latest emission of this span happened debt / rate seconds before its end.
                Spawn(static_cast<float>(emissionDebt_ / emissionRate));
            }
        }
        remaining -= span;
        time_ = end;
        // The tolerance catches sums that round to just under the cycle's length. Looping sets
        // exactly 0, which the burst test above relies on.
        if (time_ >= cycle - 1e-9) {
            if (looping) {
                time_ = 0.0;
            } else {
                playing_ = false;
            }
        }
    }
}

}  // namespace silkline

/*
 * Runs particle emitters for known lengths of time and checks how many particles live, how old
 * they are and where they have got to. The fixture's round numbers, ten particles a second that
 * live ten seconds, make the expected counts simple products. Most tests take a step of zero
 * length first, which starts the emitter without ageing anything, and then advance it by frames or
 * by Simulate. Several set the time scale to zero to tell apart what follows the game's clock from
 * what does not.
 */
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "platform/core/FrameTime.h"
#include "platform/render/ParticleDrawable.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class ParticleEmitterTest : public PlatformTest {
protected:
    // A cone angle of zero sends particles straight along the object's forward axis, so positions
    // can be predicted without knowing the random numbers.
    ParticleEmitter& MakeEmitter(const char* name = "Sparks", SceneObject* parent = nullptr) {
        ParticleEmitter& emitter = runtime().CreateObject(name, parent).Add<ParticleEmitter>();
        emitter.emissionRate = 10.0f;
        emitter.lifetime = 10.0f;
        emitter.coneAngle = 0.0f;
        emitter.startSpeed = 2.0f;
        return emitter;
    }
};

TEST_F(ParticleEmitterTest, EmitsAtItsRateAndMovesAlongItsForwardInScaledTime) {
    ParticleEmitter& emitter = MakeEmitter();
    emitter.Object().SetPosition({0, 1, 0});
    Step(0.0);  // starts: playing from here on
    RunFor(1.0);
    ASSERT_EQ(emitter.ParticleCount(), 10u);
    // The first one has lived about a second at 2 units per second along +z.
    const ParticleEmitter::Particle& first = emitter.Particles().front();
    // At ten a second the first particle appears after 0.1 seconds, so it is 0.9 old when the
    // second ends and has travelled about 1.8 units.
    EXPECT_NEAR(first.age, 0.9f, 0.02f);
    EXPECT_NEAR(first.position.z, 2.0f * first.age, 1e-3f);
    EXPECT_NEAR(first.position.y, 1.0f, 1e-5f);
}

TEST_F(ParticleEmitterTest, ParticlesDieAfterTheirLifetime) {
    ParticleEmitter& emitter = MakeEmitter();
    emitter.lifetime = 0.5f;
    Step(0.0);
    RunFor(3.0);
    // Ten a second living half a second each leaves five alive, however long it runs.
    EXPECT_EQ(emitter.ParticleCount(), 5u);
    for (const auto& particle : emitter.Particles())
        EXPECT_LT(particle.age, 0.5f);
    emitter.Stop();
    // One full lifetime after the last emission, so the youngest particle has died too. The
    // emitter stops being alive when it neither emits nor holds particles.
    RunFor(0.5);
    EXPECT_EQ(emitter.ParticleCount(), 0u);
    EXPECT_FALSE(emitter.IsAlive());
}

TEST_F(ParticleEmitterTest, ColourAndSizeFollowEachParticlesLife) {
    ParticleEmitter& emitter = MakeEmitter();
    emitter.emissionRate = 0.0f;
    emitter.lifetime = 2.0f;
    emitter.startColour = Colour(1, 0.5f, 1, 1);
    emitter.colourOverLifetime = ColourGradient::Between(Colour::White(), Colour(0, 1, 1, 0));
    emitter.startSize = 2.0f;
    emitter.endSize = 0.0f;
    Step(0.0);
    // With the rate at zero, this is the one particle there is, and its age is exactly the time
    // run.
    emitter.Emit(1);
    RunFor(1.0);
    const ParticleEmitter::Particle& particle = emitter.Particles().at(0);
    // Halfway through its life the gradient gives (0.5, 1, 1, 0.5), which multiplies the start
    // colour: red 1 x 0.5, green 0.5 x 1. Size is halfway from 2 to 0.
    EXPECT_NEAR(particle.colour.r, 0.5f, 1e-3f);
    EXPECT_NEAR(particle.colour.g, 0.5f, 1e-3f);
    EXPECT_NEAR(particle.colour.a, 0.5f, 1e-3f);
    EXPECT_NEAR(particle.size, 1.0f, 1e-3f);
}

TEST_F(ParticleEmitterTest, TimeScaleZeroFreezesItUnlessItRunsOnRealTime) {
    ParticleEmitter& scaled = MakeEmitter("scaled");
    ParticleEmitter& real = MakeEmitter("real");
    real.useScaledTime = false;
    Step(0.0);
    FrameTime::SetScale(0.0f);
    RunFor(1.0);
    EXPECT_EQ(scaled.ParticleCount(), 0u);
    EXPECT_EQ(real.ParticleCount(), 10u);
}

TEST_F(ParticleEmitterTest, SimulateAdvancesChildrenWithoutRestarting) {
    ParticleEmitter& parent = MakeEmitter("Explosion");
    ParticleEmitter& child = MakeEmitter("Smoke", &parent.Object());
    ParticleEmitter& hidden = MakeEmitter("Hidden", &child.Object());
    // Hidden below a child that is simulated, so the walk through the children must skip it.
    hidden.Object().Hide();
    Step(0.0);
    RunFor(0.5);
    ASSERT_EQ(parent.ParticleCount(), 5u);
    const float ageBefore = parent.Particles().front().age;

    FrameTime::SetScale(0.0f);
    // Works although the time scale is zero, and adds to the five particles already there: half a
    // second more makes ten.
    parent.Simulate(0.5f);
    EXPECT_EQ(parent.ParticleCount(), 10u);
    EXPECT_EQ(child.ParticleCount(), 10u);
    EXPECT_NEAR(parent.Particles().front().age, ageBefore + 0.5f, 1e-4f);
    EXPECT_EQ(hidden.ParticleCount(), 0u);

    // Without children: the parent gains five more and the child stays at ten.
    parent.Simulate(0.5f, false);
    EXPECT_EQ(parent.ParticleCount(), 15u);
    EXPECT_EQ(child.ParticleCount(), 10u);

    // The last argument restarts first, so the old particles go and 0.3 seconds leave three.
    parent.Simulate(0.3f, true, true);
    EXPECT_EQ(parent.ParticleCount(), 3u);
    EXPECT_EQ(child.ParticleCount(), 3u);
}

TEST_F(ParticleEmitterTest, OneLongSimulateMatchesFramesOfTheSameTime) {
    ParticleEmitter& framed = MakeEmitter("framed");
    ParticleEmitter& jumped = MakeEmitter("jumped");
    for (ParticleEmitter* emitter : {&framed, &jumped}) {
        emitter->coneAngle = 30.0f;
        emitter->lifetime = 3.0f;
        // The same seed gives both the same directions inside the cone, without which positions
        // could not be compared one by one.
        emitter->randomSeed = 7;
    }
    Step(0.0);
    FrameTime::SetScale(0.0f);
    // 120 frames of a sixtieth make the same two seconds as the single jump. With a lifetime of 3
    // nothing dies on the way, and the tolerances leave room for the rounding of many small sums.
    for (int i = 0; i < 120; ++i)
        framed.Simulate(1.0f / 60.0f);
    jumped.Simulate(2.0f);
    ASSERT_EQ(framed.ParticleCount(), jumped.ParticleCount());
    for (size_t i = 0; i < framed.ParticleCount(); ++i) {
        EXPECT_NEAR(framed.Particles()[i].age, jumped.Particles()[i].age, 1e-3f);
        EXPECT_NEAR(
            Vector3::Distance(framed.Particles()[i].position, jumped.Particles()[i].position), 0.0f,
            1e-2f);
    }
}

TEST_F(ParticleEmitterTest, AVeryLongSimulateEndsInTheSteadyState) {
    ParticleEmitter& emitter = MakeEmitter();
    emitter.lifetime = 1.0f;
    Step(0.0);
    // A million seconds would emit ten million particles, of which just those of the last second
    // are still alive.
    emitter.Simulate(1e6f);
    EXPECT_EQ(emitter.ParticleCount(), 10u);
    EXPECT_TRUE(emitter.IsPlaying());
}

TEST_F(ParticleEmitterTest, OneShotStopsEmittingAfterItsDurationAndBurstsOnTime) {
    ParticleEmitter& emitter = MakeEmitter();
    emitter.looping = false;
    emitter.duration = 1.0f;
    emitter.emissionRate = 0.0f;
    // Pairs of a time and a count: 20 at the start and 5 at half a second. The checks fall at 0.1,
    // 0.6 and 1.6 seconds; by the last one the duration of 1 is over, yet all 25 live on because
    // their lifetime is 10.
    emitter.bursts = {{0.0f, 20}, {0.5f, 5}};
    Step(0.0);
    Step(0.1);
    EXPECT_EQ(emitter.ParticleCount(), 20u);
    RunFor(0.5);
    EXPECT_EQ(emitter.ParticleCount(), 25u);
    RunFor(1.0);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(emitter.ParticleCount(), 25u);
}

TEST_F(ParticleEmitterTest, NeverMoreThanItsLimit) {
    ParticleEmitter& emitter = MakeEmitter();
    emitter.maxParticles = 4;
    emitter.Emit(10);
    EXPECT_EQ(emitter.ParticleCount(), 4u);
}

TEST_F(ParticleEmitterTest, TheDrawableFindsItsEmitterAndKeepsItsSortingOrder) {
    ParticleEmitter& emitter = MakeEmitter();
    ParticleDrawable& drawable = emitter.Object().Add<ParticleDrawable>();
    drawable.sortingOrder = 1;
    EXPECT_EQ(drawable.Emitter(), &emitter);
    EXPECT_EQ(drawable.sortingOrder, 1);
    // No emitter on the object gives null rather than a new emitter.
    EXPECT_FALSE(runtime().CreateObject("bare").Add<ParticleDrawable>().Emitter());
}

}  // namespace
}  // namespace silkline::testing

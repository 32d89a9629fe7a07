/*
 * Runs bodies through physics steps and checks where they end up and how fast they move. Resting
 * heights follow from the shapes: on a surface at y = 0 the centre stands half the shape's height
 * above it. Speeds follow from gravity and the simulated time, which advances in steps of fixed
 * length whatever the length of a frame. The waits are long enough for a fall to finish and settle
 * before the height is read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/FrameTime.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/MeshVolume.h"
#include "tests/platform/physics/PhysicsTest.h"

namespace silkline::testing {
namespace {

using SimulatedBodyTest = PhysicsTest;

TEST_F(SimulatedBodyTest, ADynamicBoxFallsAndComesToRestOnTheFloor) {
    Floor();
    SceneObject& box = DynamicBox("crate", {0.0f, 5.0f, 0.0f});
    RunFor(0.5);
    EXPECT_LT(box.Position().y, 4.0f);  // about 5 - 9.81 / 2 * 0.25
    // Free fall gives about -4.9 after half a second; the bound leaves room for the steps.
    EXPECT_LT(box.Find<SimulatedBody>()->Velocity().y, -3.0f);
    RunFor(3.0);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.Find<SimulatedBody>()->Velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(SimulatedBodyTest, NothingMovesWhileTheTimeScaleIsZero) {
    Floor();
    SceneObject& box = DynamicBox("crate", {0.0f, 5.0f, 0.0f});
    runtime().SetTimeScale(0.0f);
    RunFor(1.0);
    // Exact equality, since even a single step would have moved the box.
    EXPECT_EQ(box.Position(), Vector3(0.0f, 5.0f, 0.0f));
    runtime().SetTimeScale(1.0f);
    RunFor(0.2);
    EXPECT_LT(box.Position().y, 5.0f);
}

TEST_F(SimulatedBodyTest, StepsAtTheFixedLengthOfScaledTime) {
    // A frame of 0.05 s holds two and a half steps, so the time left over has to carry into the
    // next frame. The extra 1e-6 in the run keeps rounding from losing the tenth step.
    SceneObject& box = DynamicBox("crate", {0.0f, 0.0f, 0.0f});
    // Ten steps of 0.02 s from rest: v = g t exactly, whatever the frame length.
    RunFor(10 * FrameTime::kPhysicsStep + 1e-6, 0.05);
    EXPECT_NEAR(box.Find<SimulatedBody>()->Velocity().y, -9.81f * 0.2f, 1e-3f);
    runtime().SetTimeScale(0.5f);
    RunFor(0.4, 0.05);  // 0.2 s of scaled time: ten more steps
    EXPECT_NEAR(box.Find<SimulatedBody>()->Velocity().y, -9.81f * 0.4f, 1e-3f);
}

TEST_F(SimulatedBodyTest, AKinematicBodyFollowsItsObjectUntilTheFlagIsCleared) {
    Floor();
    SceneObject& crate = Box("crate", {0.0f, 3.0f, 0.0f});
    SimulatedBody& body = crate.Add<SimulatedBody>();
    body.kinematic = true;
    RunFor(1.0);
    EXPECT_EQ(crate.Position(), Vector3(0.0f, 3.0f, 0.0f));
    crate.SetPosition({2.0f, 4.0f, 0.0f});
    RunFor(1.0);
    EXPECT_EQ(crate.Position(), Vector3(2.0f, 4.0f, 0.0f));

    // Cleared on a body that is already in the simulation. It must start to fall from where the
    // script last put it, which is why x is expected to stay at 2.
    body.kinematic = false;
    RunFor(3.0);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.Position().x, 2.0f, 0.02f);
}

TEST_F(SimulatedBodyTest, AKinematicBodyPushesADynamicOneOutOfItsWay) {
    Floor();
    SceneObject& crate = DynamicBox("crate", {0.0f, 0.5f, 0.0f});
    // The car's underside is at 0.1, clear of the floor, and its front is 1.5 short of the crate.
    // Sixty moves of 0.1 bring that front to x = 4, so a crate pushed along ends well past the
    // bound of 1.5.
    SceneObject& car = Box("car", {-3.0f, 0.6f, 0.0f}, {2.0f, 1.0f, 1.0f});
    car.Add<SimulatedBody>().kinematic = true;
    RunFor(0.5);
    for (int i = 0; i < 60; ++i) {
        car.SetPosition(car.Position() + Vector3(0.1f, 0.0f, 0.0f));
        Step();
    }
    EXPECT_GT(crate.Position().x, 1.5f);
}

TEST_F(SimulatedBodyTest, AScriptMovingADynamicBodyTeleportsIt) {
    Floor();
    SceneObject& box = DynamicBox("crate", {0.0f, 0.5f, 0.0f});
    RunFor(1.0);
    // The simulation also writes this position. The script's move has to win over the body's old
    // place and must not be undone by the next step.
    box.SetPosition({10.0f, 0.5f, 3.0f});
    RunFor(0.5);
    EXPECT_NEAR(box.Position().x, 10.0f, 0.01f);
    EXPECT_NEAR(box.Position().z, 3.0f, 0.01f);
}

TEST_F(SimulatedBodyTest, VelocityAndImpulseTakeEffectAtTheNextStep) {
    SceneObject& ball = runtime().CreateObject("ball");
    ball.Add<SphereVolume>();
    SimulatedBody& body = ball.Add<SimulatedBody>();
    // Without gravity the whole motion comes from the two calls below. The impulse adds to the
    // velocity already set, so the ball moves 1 along x and 2 along z in a second.
    body.useGravity = false;
    body.mass = 2.0f;
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.AddImpulse({0.0f, 0.0f, 4.0f});  // 2 m/s at 2 kg
    RunFor(1.0 + 1e-6, 0.02);
    EXPECT_NEAR(ball.Position().x, 1.0f, 0.03f);
    EXPECT_NEAR(ball.Position().z, 2.0f, 0.05f);
    EXPECT_NEAR(body.Velocity().z, 2.0f, 1e-3f);
}

TEST_F(SimulatedBodyTest, BoxesComeToRestOnATriangleMesh) {
    SceneObject& ground = runtime().CreateObject("ground");
    ground.Add<MeshVolume>().SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                     {0, 2, 1, 0, 3, 2});
    SceneObject& box = DynamicBox("crate", {0.0f, 2.0f, 0.0f});
    RunFor(3.0);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.06f);
}

TEST_F(SimulatedBodyTest, AMeshWithBadIndicesKeepsItsGoodTrianglesAndSaysSo) {
    SceneObject& ground = runtime().CreateObject("ground");
    // Only the last triangle names a vertex beyond the four given. The other two still make up the
    // full square, so the crate lands as on an intact mesh.
    ground.Add<MeshVolume>().SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                     {0, 2, 1, 0, 3, 2, 0, 1, 99});
    SceneObject& box = DynamicBox("crate", {0.0f, 2.0f, 0.0f});
    RunFor(3.0);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.06f);
    // The message is expected once for the whole run, not once for each step.
    EXPECT_EQ(log.Count("Physics: the silkline::MeshVolume of 'ground' drops 1 triangle(s) with a "
                        "vertex index out of range"),
              1u);
}

TEST_F(SimulatedBodyTest, AVolumeChangedAtRunTimeIsRebuilt) {
    Floor();
    SceneObject& ball = runtime().CreateObject("ball");
    ball.SetPosition({0.0f, 3.0f, 0.0f});
    SphereVolume& sphere = ball.Add<SphereVolume>();
    ball.Add<SimulatedBody>();
    RunFor(3.0);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
    // The ball now reaches 1 below the floor, and the rebuilt shape has to be pushed up until its
    // centre stands at 1.5.
    sphere.radius = 1.5f;
    RunFor(2.0);
    EXPECT_NEAR(ball.Position().y, 1.5f, 0.02f);
}

TEST_F(SimulatedBodyTest, ACapsuleStandsOnItsCap) {
    Floor();
    SceneObject& pole = runtime().CreateObject("pole");
    pole.SetPosition({0.0f, 3.0f, 0.0f});
    CapsuleVolume& capsule = pole.Add<CapsuleVolume>();
    capsule.radius = 0.3f;
    // The full height with both caps, so the pole stands with its centre at 1.
    capsule.height = 2.0f;
    SimulatedBody& body = pole.Add<SimulatedBody>();
    // Slows rotation, so that a thin pole balanced on a round cap does not tip over during the
    // run.
    body.angularDamping = 1.0f;
    RunFor(2.0);
    EXPECT_NEAR(pole.Position().y, 1.0f, 0.03f);
}

// Same scene, same steps: the same numbers, bit for bit.
TEST_F(SimulatedBodyTest, TwoRunsOfTheSameSceneEndBitForBitTheSame) {
    // Builds the scene anew and returns seven numbers for each crate, its position and rotation.
    // The crates start tilted and shifted sideways, so they knock against each other and small
    // differences between runs would grow.
    auto run = [this] {
        Restart();
        Floor();
        std::vector<Ref<SceneObject>> boxes;
        for (int i = 0; i < 6; ++i) {
            SceneObject& box =
                DynamicBox("crate" + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            box.SetEulerAngles({10.0f * i, 20.0f * i, 5.0f});
            boxes.emplace_back(box);
        }
        RunFor(2.0);
        std::vector<float> numbers;
        for (auto& box : boxes) {
            Vector3 p = box->Position();
            Quaternion q = box->Rotation();
            numbers.insert(numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return numbers;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    // Checked first because the comparison below reads as many bytes from both lists as the first
    // one holds.
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes rather than values, so even 0 and -0 count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace silkline::testing

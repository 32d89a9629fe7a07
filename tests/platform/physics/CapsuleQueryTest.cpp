#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTest.h"

namespace silkline::testing {
namespace {

// An upright capsule 0.4 across the middle and 1.8 tall, on the queries a walker makes.
class CapsuleQueryTest : public PhysicsTest {
protected:
    static constexpr float kRadius = 0.4f;
    static constexpr float kHeight = 1.8f;

    CapsuleQueryTest() : walker(runtime().CreateObject("walker")) {}

    SceneObject& walker;
};

TEST_F(CapsuleQueryTest, ASweepStopsWhereTheCapsuleTouchesAWall) {
    Box("wall", {0, 1, 10}, {10, 10, 2});  // near face at z = 9
    auto hit = World().CastCapsule({0, 1, 0}, {0, 1, 20}, kRadius, kHeight, walker);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f - kRadius, 2e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.0f, 2e-3f);
    EXPECT_EQ(hit->volume->Object().Name(), "wall");
    EXPECT_FALSE(World().CastCapsule({0, 1, 0}, {0, 1, 8}, kRadius, kHeight, walker));
}

TEST_F(CapsuleQueryTest, ASweepDownLandsOnTheFloorByItsCap) {
    Floor();
    auto hit = World().CastCapsule({3, 5, 3}, {3, -5, 3}, kRadius, kHeight, walker);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - kHeight / 2, 2e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
}

TEST_F(CapsuleQueryTest, ItsOwnVolumesTriggersAndDynamicBodiesDoNotStopIt) {
    walker.SetPosition({0, 1, 0});
    walker.Add<BoxVolume>();  // its own, right where it starts
    Zone("fog", {0, 1, 5}, {4, 4, 2});
    DynamicBox("crate", {0, 1, 8});
    Box("wall", {0, 1, 15}, {10, 10, 2});
    RunFor(0.1);
    auto hit = World().CastCapsule({0, 1, 0}, {0, 1, 20}, kRadius, kHeight, walker);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume->Object().Name(), "wall");
}

TEST_F(CapsuleQueryTest, SeparatingPushesACapsuleOutOfTheFloorAndAWall) {
    Floor();
    Box("wall", {0, 5, 10}, {10, 10, 2});  // near face at z = 9
    // Sunk 0.25 into the floor: it comes up by as much.
    Vector3 up = World().SeparateCapsule({0, 0.65f, 0}, kRadius, kHeight, walker);
    EXPECT_NEAR(up.y, 0.9f, 2e-3f);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    // In the corner of floor and wall: out of both.
    Vector3 out = World().SeparateCapsule({0, 0.8f, 8.8f}, kRadius, kHeight, walker);
    EXPECT_NEAR(out.y, 0.9f, 2e-3f);
    EXPECT_NEAR(out.z, 9.0f - kRadius, 2e-3f);
    // Standing clear, it stays where it is.
    EXPECT_EQ(World().SeparateCapsule({0, 2, 0}, kRadius, kHeight, walker), Vector3(0, 2, 0));
}

}  // namespace
}  // namespace silkline::testing

/*
 * Casts rays, and one capsule sweep, into small scenes and checks which volume is met, at what
 * point, with what normal and how far away. A test builds its objects through the fixture's
 * helpers, asks World() and compares the optional hit with numbers worked out by hand, or with a
 * brute-force search in the case of the random street. Several tests query without stepping
 * physics first, so a volume has to be found as soon as it is added, moved, switched off or
 * destroyed. The others step on purpose, to give a body a simulated place before it is looked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/MeshVolume.h"
#include "tests/platform/physics/PhysicsTest.h"

namespace silkline::testing {
namespace {

using RayCastTest = PhysicsTest;

// An absolute tolerance in world units. Results that come straight from geometry are held to it,
// while a crate that has settled under simulation gets a wider one.
constexpr float kNear = 1e-3f;

// Compares axis by axis with non-fatal checks, so one failure still reports the other two axes.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kNear);
    EXPECT_NEAR(actual.y, expected.y, kNear);
    EXPECT_NEAR(actual.z, expected.z, kNear);
}

// One row of the table: add equips an object that already stands at (10, 5, 20), and point and
// normal are what the ray must report in world space, not relative to that object.
struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> add;
    Ray ray;
    Vector3 point;
    Vector3 normal;
};

// Every kind of volume, hit head-on and at a slant, standing where its object stands.
TEST_F(RayCastTest, EveryKindOfVolumeGivesItsHitPointAndNormal) {
    const ShapeCase cases[] = {
        {"box",
         [](SceneObject& o) {
             // Two units deep around z = 20, so the face towards the ray lies at 21.
             o.Add<BoxVolume>().size = {4, 10, 2};
         },
         Ray({10, 5, 30}, {0, 0, -1}),
         {10, 5, 21},
         {0, 0, 1}},
        {"scaled box",
         [](SceneObject& o) {
             // The box keeps its default size, and the scale of 2 puts its face one unit from the
             // centre, again at 21.
             o.SetLocalScale({2, 2, 2});
             o.Add<BoxVolume>();
         },
         Ray({10, 5, 30}, {0, 0, -1}),
         {10, 5, 21},
         {0, 0, 1}},
        {"box off centre",
         [](SceneObject& o) {
             // The offset moves the centre to z = 21, and half of the default unit depth puts the
             // face at 21.5.
             auto& box = o.Add<BoxVolume>();
             box.center = {0, 0, 1};
         },
         Ray({10, 5, 30}, {0, 0, -1}),
         {10, 5, 21.5f},
         {0, 0, 1}},
        {"sphere",
         [](SceneObject& o) { o.Add<SphereVolume>().radius = 2.0f; },
         Ray({10, 5, 30}, {0, 0, -1}),
         {10, 5, 22},
         {0, 0, 1}},
        {"capsule",
         [](SceneObject& o) {
             // The height includes the round caps: 6 units centred on y = 5 put the top at 8, not
             // at 9 as a cap added on top would.
             auto& c = o.Add<CapsuleVolume>();
             c.radius = 1.0f;
             c.height = 6.0f;
         },
         Ray({10, 20, 20}, {0, -1, 0}),
         {10, 8, 20},
         {0, 1, 0}},
        {"plane",
         [](SceneObject& o) { o.Add<PlaneVolume>(); },
         Ray({0, 10, 0}, Vector3(0, -1, 1).Normalized()),
         {0, 5, 5},
         {0, 1, 0}},
        {"mesh",
         [](SceneObject& o) {
             // Both triangles are wound so that the expected normal is +y. The ray comes down at
             // the quad's middle, which lies on the diagonal the two triangles share, so a gap
             // along that edge would show up as a miss.
             o.Add<MeshVolume>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                         {0, 2, 1, 0, 3, 2});
         },
         Ray({10, 10, 20}, {0, -1, 0}),
         {10, 5, 20},
         {0, 1, 0}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The shapes stand in the same place, so each needs a fresh world; otherwise the previous
        // one could be hit instead. The target is created after the restart because a reference
        // from before it would be stale.
        Restart();
        SceneObject& target = runtime().CreateObject(c.name);
        target.SetPosition({10.0f, 5.0f, 20.0f});
        // No step follows, so the ray must find a volume added this very moment.
        c.add(target);
        auto hit = World().CastRay(c.ray, 100.0f);
        ASSERT_TRUE(hit.has_value());
        ExpectNear(hit->point, c.point);
        ExpectNear(hit->normal, c.normal);
        // Distance runs along the ray, not along an axis: the plane's slanted ray goes from (0,
        // 10, 0) to (0, 5, 5), about 7.07 units.
        EXPECT_NEAR(hit->distance, Vector3::Distance(c.ray.origin, c.point), kNear);
        ASSERT_TRUE(hit->volume);
        EXPECT_EQ(&hit->volume->Object(), &target);
    }
}

TEST_F(RayCastTest, ARotatedBuildingGivesTheNormalOfTheFaceHit) {
    SceneObject& building = Box("building", {0, 0, 10}, {4, 4, 4});
    building.SetEulerAngles({0, 30, 0});
    auto hit = World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 50.0f);
    ASSERT_TRUE(hit);
    // The near face, turned 30 degrees: two units from the centre along its normal.
    const Vector3 normal = building.Rotation() * Vector3(0, 0, -1);
    ExpectNear(hit->normal, normal);
    // The ray runs through the centre, at 30 degrees to the face's normal, so it meets the face 2
    // / cos 30 = 2.309 units before the centre, at z = 7.691. That is 1.155 units from the face's
    // middle, well inside its half width of 2.
    EXPECT_NEAR(hit->point.z, 10.0f - 2.0f / std::cos(30.0f * 3.14159265f / 180.0f), kNear);
}

TEST_F(RayCastTest, ATowerIsHitExactlyWhereverTheRayMeetsIt) {
    Box("tower", {10, 50, 0}, {40, 100, 40});  // its front face at z = 20, facing +z
    auto hit = World().CastRay(Ray({10, 5, 60}, {0, 0, -1}), 100.0f);
    ASSERT_TRUE(hit);
    // Compared exactly, unlike the other shapes: a box this tall must not cost the hit point any
    // precision, even 45 units below its centre.
    EXPECT_EQ(hit->point, Vector3(10, 5, 20));
    EXPECT_EQ(hit->normal, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(hit->distance, 40.0f);
}

TEST_F(RayCastTest, TheNearestOfSeveralVolumesIsHitWithinTheReach) {
    // The farther box is created first, so a search that stopped at the first volume it found
    // would give the wrong answer.
    Box("far", {0, 0, 30});
    Box("near", {0, 0, 10});
    auto hit = World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume->Object().Name(), "near");
    // The near box begins at z = 9.5, so a reach of 9 ends half a unit short of it.
    EXPECT_FALSE(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 9.0f));
    EXPECT_FALSE(World().CastRay(Ray({0, 0, 0}, {0, 0, -1}), 100.0f));
    // A ray without a direction or a reach finds nothing rather than everything.
    EXPECT_FALSE(World().CastRay(Ray({0, 0, 0}, {0, 0, 0}), 100.0f));
    EXPECT_FALSE(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 0.0f));
}

// A street of boxes in random places, and rays in random directions: the nearest box each ray
// meets, found by trying every box, is the one the world reports.
TEST_F(RayCastTest, TheNearestHitAmongManyBoxesIsFoundWhateverTheirOrder) {
    // A fixed seed, so that a failing ray can be run again with the same boxes.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-60.0f, 60.0f), extent(1.0f, 12.0f);
    // World-space corners of a box. Two corners are enough because these boxes are never rotated.
    struct Placed {
        Vector3 lo, hi;
        SceneObject* object;
    };
    std::vector<Placed> boxes;
    for (int i = 0; i < 300; ++i) {
        // Heights are a quarter as spread as the ground plan, from -15 to 15. With a half extent
        // of at most 6, no box rises above 21.
        Vector3 centre(place(random), place(random) / 4, place(random));
        Vector3 size(extent(random), extent(random), extent(random));
        SceneObject& box = Box("box" + std::to_string(i), centre, size);
        boxes.push_back({centre - size * 0.5f, centre + size * 0.5f, &box});
    }
    std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
    int hits = 0;
    for (int r = 0; r < 200; ++r) {
        // Starting at 40, above the highest possible box, no ray begins inside one, a case the
        // search below does not cover.
        Vector3 origin(place(random), 40.0f, place(random));
        // The negated absolute value keeps y from being positive, so rays go down towards the
        // boxes.
        Vector3 direction = Vector3(std::sin(angle(random)), -std::fabs(std::cos(angle(random))),
                                    std::cos(angle(random)))
                                .Normalized();
        // Starts at the reach given to CastRay below, so both searches ignore boxes beyond it.
        float best = 150.0f;
        SceneObject* expected = nullptr;
        for (const Placed& b : boxes) {
            // The stretch of the ray still inside the box, narrowed by one pair of faces per axis;
            // it is a miss once enter passes exit. Starting exit at best also drops boxes that
            // begin behind the nearest one so far.
            float enter = 0.0f, exit = best;
            bool miss = false;
            for (int i = 0; i < 3 && !miss; ++i) {
                float o = i == 0 ? origin.x : i == 1 ? origin.y : origin.z;
                float d = i == 0 ? direction.x : i == 1 ? direction.y : direction.z;
                float lo = i == 0 ? b.lo.x : i == 1 ? b.lo.y : b.lo.z;
                float hi = i == 0 ? b.hi.x : i == 1 ? b.hi.y : b.hi.z;
                // Nearly parallel to this pair of faces, where dividing by d would be meaningless:
                // the ray either runs between them all the way or misses.
                if (std::fabs(d) < 1e-9f) {
                    miss = o < lo || o > hi;
                    continue;
                }
                float a = (lo - o) / d, c = (hi - o) / d;
                // A negative direction meets the high face first. From 40 with d = -0.5, faces at
                // 0 and 10 give 80 and 60, swapped to enter at 60 and leave at 80.
                if (a > c) std::swap(a, c);
                enter = std::max(enter, a);
                exit = std::min(exit, c);
                miss = enter > exit;
            }
            if (!miss && enter > 0.0f && enter < best) {
                best = enter;
                expected = b.object;
            }
        }
        auto hit = World().CastRay(Ray(origin, direction), 150.0f);
        SCOPED_TRACE(r);
        if (!expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ++hits;
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->volume->Object(), expected);
        EXPECT_NEAR(hit->distance, best, 1e-3f);
    }
    // Guards the test itself: if nearly all rays missed, the comparisons above would pass while
    // proving little.
    EXPECT_GT(hits, 50);
}

TEST_F(RayCastTest, TriggersAreInvisibleToTheDefaultSelection) {
    // The fog's near face is at z = 9, in front of the building, so it would be the nearest hit if
    // triggers counted.
    Zone("fog", {0, 0, 10}, {10, 10, 2});
    Box("building", {0, 0, 30});
    auto hit = World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume->Object().Name(), "building");
    auto withTriggers =
        World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, PhysicsWorld::kDefaultRayLayers, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->volume->Object().Name(), "fog");
}

TEST_F(RayCastTest, LayersSelectWhatARayHits) {
    // The glass stands in front of the wall, so the default ray has to pass through it to report
    // the wall.
    Box("glass", {0, 0, 10}).Find<BoxVolume>()->layer = CollisionVolume::kIgnoreRaysLayer;
    Box("wall", {0, 0, 20}).Find<BoxVolume>()->layer = 5;
    auto hit = World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume->Object().Name(), "wall");
    // The mask has one bit per layer. This one selects layer 3 alone, and neither box is on it.
    EXPECT_FALSE(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, 1u << 3));
    auto glass = World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, PhysicsWorld::kAllLayers);
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->volume->Object().Name(), "glass");
}

TEST_F(RayCastTest, DisabledAndDestroyedVolumesAreNotHit) {
    SceneObject& near = Box("near", {0, 0, 10});
    Box("far", {0, 0, 20});
    near.Find<BoxVolume>()->SetEnabled(false);
    EXPECT_EQ(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f)->volume->Object().Name(), "far");
    near.Find<BoxVolume>()->SetEnabled(true);
    EXPECT_EQ(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f)->volume->Object().Name(), "near");
    // The reference is dead after this line, so the last check goes by the name of what is left.
    runtime().DestroyNow(near);
    EXPECT_EQ(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f)->volume->Object().Name(), "far");
}

TEST_F(RayCastTest, ABodysVolumeIsHitWhereThePhysicsStepLeftIt) {
    Floor();
    SceneObject& crate = DynamicBox("crate", {0, 5, 10});
    RunFor(2.0);
    // A quarter unit above the ground, the ray passes far under the crate's starting place, whose
    // underside is at 4.5. It can hit only if the query uses the place the crate fell to.
    auto hit = World().CastRay(Ray({0, 0.25f, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->volume->Object(), &crate);
    EXPECT_NEAR(hit->point.z, 9.5f, 0.02f);
}

// A ray cast from a walker's eye starts inside his own capsule, and may run back through it.
TEST_F(RayCastTest, TheCastersOwnVolumesAreNotHit) {
    SceneObject& walker = runtime().CreateObject("walker");
    walker.SetPosition({0, 0, 2});
    walker.Add<CapsuleVolume>().height = 2.0f;
    walker.Add<SimulatedBody>().kinematic = true;
    Box("wall", {0, 0, 10});
    Step();
    // The first eye is inside the capsule at z = 2; the second is behind it, so its ray crosses
    // the whole capsule on the way to the wall.
    for (const Vector3 eye : {Vector3(0, 0.25f, 2), Vector3(0, 0.25f, 0)}) {
        auto hit = World().CastRay(Ray(eye, {0, 0, 1}), 100.0f, walker);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->volume->Object().Name(), "wall");
        EXPECT_NEAR(hit->point.z, 9.5f, kNear);
    }
    auto plain = World().CastRay(Ray({0, 0.25f, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(plain);
    EXPECT_EQ(&plain->volume->Object(), &walker) << "anyone else's ray meets him";
}

// One way for an object to be more than plain scenery. The box itself is made by the test, and add
// only turns it into a body or a zone.
struct MovedSinceTheStep {
    const char* name;
    // Adds what is moved: a kinematic or dynamic body's box, or a zone on a body's object.
    std::function<void(SceneObject&)> add;
    // Handed to CastRay as its switch for triggers, without which the zone would not be met at
    // all.
    bool trigger;
    // A walker's sweep stops at it (a solid that it cannot push).
    bool stopsSweeps;
};

// Moved by a script after the last step (a walker, a pull, a teleport), a body is met where it
// stands now, by rays and by sweeps, and no longer where it stood.
TEST_F(RayCastTest, QueriesMeetABodyWhereItsObjectStandsNow) {
    const MovedSinceTheStep cases[] = {
        {"kinematic", [](SceneObject& o) { o.Add<SimulatedBody>().kinematic = true; }, false, true},
        {"dynamic", [](SceneObject& o) { o.Add<SimulatedBody>().useGravity = false; }, false,
         false},
        {"zone of a body",
         [](SceneObject& o) {
             o.Find<BoxVolume>()->trigger = true;
             o.Add<SimulatedBody>().kinematic = true;
         },
         true, false},
    };
    for (const MovedSinceTheStep& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SceneObject& mover = Box("mover", {0, 0, 10});
        c.add(mover);
        // Lets physics take in the body at z = 10 first, so the move that follows leaves the
        // simulated place out of date.
        Step(FrameTime::kPhysicsStep);
        mover.SetPosition({0, 0, 30});
        const uint32_t layers = PhysicsWorld::kDefaultRayLayers;
        auto ahead = World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, layers, c.trigger);
        ASSERT_TRUE(ahead);
        EXPECT_NEAR(ahead->point.z, 29.5f, kNear);
        // A reach of 20 covers the old place at z = 10 but not the new one at 30, so a hit here
        // would be the body's stale position.
        EXPECT_FALSE(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 20.0f, layers, c.trigger));
        // Moved again, between two queries: the last place counts.
        mover.SetPosition({0, 0, 12});
        EXPECT_NEAR(World().CastRay(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, layers, c.trigger)->point.z,
                    11.5f, kNear);
        if (!c.stopsSweeps) continue;
        SceneObject& walker = runtime().CreateObject("walker");
        // The capsule stops when its side touches the face: the box at 12 begins at 11.5, less the
        // radius of 0.3 gives 11.2.
        auto swept = World().CastCapsule({0, 0, 0}, {0, 0, 40}, 0.3f, 1.0f, walker);
        ASSERT_TRUE(swept);
        EXPECT_NEAR(swept->distance, 11.2f, 0.01f);
    }
}

TEST_F(RayCastTest, ABodyOfTwoVolumesTellsWhichOneWasHit) {
    SceneObject& bandit = runtime().CreateObject("bandit");
    bandit.SetPosition({0, 0, 10});
    // The legs span y from -1 to 0 and the head from 0.7 to 1.3, so each ray below can meet just
    // one of them. Both belong to one object, so the checks compare the volume rather than its
    // owner.
    auto& legs = bandit.Add<BoxVolume>();
    legs.center = {0, -0.5f, 0};
    auto& head = bandit.Add<SphereVolume>();
    head.center = {0, 1.0f, 0};
    head.radius = 0.3f;
    bandit.Add<SimulatedBody>().kinematic = true;
    Step();
    auto hitHead = World().CastRay(Ray({0, 1, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(hitHead);
    EXPECT_EQ(hitHead->volume.Get(), &head);
    auto hitLegs = World().CastRay(Ray({0, -0.5f, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(hitLegs);
    EXPECT_EQ(hitLegs->volume.Get(), &legs);
}

}  // namespace
}  // namespace silkline::testing

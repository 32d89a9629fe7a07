#include "game/world/ActivateOnCollision.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/physics/PlaneVolume.h"
#include "tests/game/world/WorldTest.h"

namespace silkline::testing {
namespace {

// A crate resting on a shelf 1 m up (as a designer places it: kinematic, until something comes
// near), a road below, and the player or a car walking up to it.
class ActivateOnCollisionTest : public WorldTest {
protected:
    void Build(bool withClips, bool withHolder = false) {
        // The clips are written before the crate exists, so they are there when it collects its
        // hit sounds.
        if (withClips) {
            WriteClip("HitClips", "thud");
            WriteClip("HitClips", "clang");
        }
        SceneObject& road = runtime().CreateObject("road");
        // The tag marks the plane as road.
        road.SetTag("Road");
        road.Add<PlaneVolume>();
        SceneObject* parent = nullptr;
        if (withHolder) {
            SceneObject& stack = runtime().CreateObject("stack");
            holder = Ref<SceneObject>(stack);
            parent = &stack;
        }
        SceneObject& object = runtime().CreateObject("crate", parent);
        object.SetPosition({0.0f, 1.5f, 0.0f});
        object.Add<BoxVolume>();
        object.Add<SimulatedBody>().kinematic = true;
        crate = &object.Add<ActivateOnCollision>();
        // Radius and holder are set before the first step, so the component already has them when
        // it starts.
        crate->triggerRadius = 1.5f;
        crate->holder = holder;
        Step();
    }

    SimulatedBody& Body() { return *crate->Object().Find<SimulatedBody>(); }
    // Counts the plays recorded by the silent backend, or 0 when the output is not using it.
    size_t HitPlays() const {
        return AudioOutput::Current().Silent() ? AudioOutput::Current().Silent()->Plays().size()
                                               : 0;
    }

    // A plain pointer that dangles once the crate is destroyed, so tests that wait for its removal
    // take a Ref to the object first.
    ActivateOnCollision* crate = nullptr;
    // Empty unless Build is asked for a holder; it turns false when the holder is destroyed.
    Ref<SceneObject> holder;
};

TEST_F(ActivateOnCollisionTest, ItRestsUntilThePlayerComesNearThenFalls) {
    Build(true);
    EXPECT_EQ(crate->hitClips.size(), 2u);
    ASSERT_TRUE(crate->triggerCol);
    EXPECT_TRUE(crate->triggerCol->trigger);
    EXPECT_FLOAT_EQ(crate->triggerCol->radius, 1.5f);
    EXPECT_EQ(crate->rBody.Get(), &Body());
    // Six metres away is well outside the 1.5 m zone, so a full second passes without release.
    SceneObject& player = Mover("player", "Player", {6.0f, 0.9f, 0.0f});
    RunFor(1.0);
    EXPECT_TRUE(Body().kinematic);
    EXPECT_FLOAT_EQ(crate->Object().Position().y, 1.5f);

    MoveTo(player, {1.6f, 0.9f, 0.0f});  // inside the zone, not touching the crate
    EXPECT_FALSE(Body().kinematic);
    EXPECT_FALSE(crate->triggerCol);  // the zone is gone: this happens once
    EXPECT_EQ(crate->Object().FindAll<SphereVolume>().size(), 0u);
    RunFor(1.0);
    // The centre drops from 1.5 to 0.5, which is half the crate's height above the road; the
    // tolerance allows for settling.
    EXPECT_NEAR(crate->Object().Position().y, 0.5f, 0.05f);
}

TEST_F(ActivateOnCollisionTest, AHitByThePlayerSoundsAndFiveSecondsLaterItIsGone) {
    Build(true);
    SceneObject& player = Mover("player", "Player", {6.0f, 0.9f, 0.0f});
    MoveTo(player, {1.6f, 0.9f, 0.0f});
    RunFor(1.0);  // fallen on the road by now
    // Taken after the landing, so that any sound made by the fall is left out of the comparison.
    const size_t before = HitPlays();
    // Twenty steps of 0.05 m carry the player from x = 1.6 to 0.6, far enough to touch the crate.
    for (int i = 0; i < 20; ++i)  // the player walks into it
        MoveTo(player, player.Position() - Vector3(0.05f, 0.0f, 0.0f));
    // At least one, since walking on against the crate may count as several hits.
    EXPECT_GE(HitPlays(), before + 1);
    Ref<SceneObject> object(crate->Object());
    // Brackets the delay: still there after 4.5 s, gone after 4.5 + 0.6 = 5.1 s.
    RunFor(4.5);
    EXPECT_TRUE(object);
    RunFor(0.6);
    EXPECT_FALSE(object);
}

TEST_F(ActivateOnCollisionTest, ACarReleasesItAndAHolderGoesWithIt) {
    Build(true, true);
    SceneObject& car = Mover("car", "AICars", {6.0f, 0.9f, 0.0f});
    MoveTo(car, {1.6f, 0.9f, 0.0f});
    EXPECT_FALSE(Body().kinematic);
    RunFor(1.0);
    for (int i = 0; i < 20; ++i)
        MoveTo(car, car.Position() - Vector3(0.05f, 0.0f, 0.0f));
    RunFor(5.1);
    // The holder is the crate's parent, and it has to go too or an empty stack would be left in
    // the scene.
    EXPECT_FALSE(holder);
}

TEST_F(ActivateOnCollisionTest, OthersLeaveItAlone) {
    Build(true);
    // Takes the same path as the player and the car, so only the tag can explain why the crate
    // stays put.
    SceneObject& stranger = Mover("stranger", "Untagged", {6.0f, 0.9f, 0.0f});
    MoveTo(stranger, {1.6f, 0.9f, 0.0f});
    EXPECT_TRUE(Body().kinematic);
    EXPECT_TRUE(crate->triggerCol);
}

// A car's wide sensor zone (a trigger of its own) reaches the crate's box long before the car
// itself comes near: only the crate's own proximity zone releases it.
TEST_F(ActivateOnCollisionTest, OnlyItsOwnZoneReleasesIt) {
    Build(true);
    SceneObject& car = Mover("car", "AICars", {12.0f, 0.9f, 0.0f});
    auto& sensor = car.Add<SphereVolume>();
    sensor.trigger = true;
    sensor.radius = 8.0f;
    MoveTo(car, {7.0f, 0.9f, 0.0f});  // the sensor takes in the crate, the car is 7 m away
    RunFor(0.5);
    EXPECT_TRUE(Body().kinematic);
    EXPECT_TRUE(crate->triggerCol);

    MoveTo(car, {1.6f, 0.9f, 0.0f});
    EXPECT_FALSE(Body().kinematic);
    EXPECT_FALSE(crate->triggerCol);
}

TEST_F(ActivateOnCollisionTest, WithoutClipsItHitsSilentlyButStillFallsAndGoes) {
    Build(false);
    EXPECT_TRUE(crate->hitClips.empty());
    // Without clips no audio source is added, but release and removal must not depend on one.
    EXPECT_EQ(crate->Object().Find<AudioSource>(), nullptr);
    SceneObject& player = Mover("player", "Player", {6.0f, 0.9f, 0.0f});
    MoveTo(player, {1.6f, 0.9f, 0.0f});
    EXPECT_FALSE(Body().kinematic);
    RunFor(1.0);
    for (int i = 0; i < 20; ++i)
        MoveTo(player, player.Position() - Vector3(0.05f, 0.0f, 0.0f));
    EXPECT_EQ(HitPlays(), 0u);
    Ref<SceneObject> object(crate->Object());
    RunFor(5.1);
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace silkline::testing

/*
 * Checks which contacts the physics world reports, to whom, how often and when. Each test places a
 * few volumes, attaches recorders through Listen, runs physics steps and compares the journal they
 * share, so the expected lists fix the order of the calls too. Step lines are filtered out before
 * the comparison.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTest.h"

namespace silkline::testing {
namespace {

class ContactTest : public PhysicsTest {
protected:
    // The name labels the recorder, not its object: the object 'fog' can write its lines as
    // 'zone'.
    ContactRecorder& Listen(SceneObject& object, const std::string& name) {
        auto& recorder = object.Add<ContactRecorder>();
        recorder.journal = &journal;
        recorder.name = name;
        return recorder;
    }
    // Contact lines only, without the physics steps.
    std::vector<std::string> Contacts() const {
        std::vector<std::string> lines;
        // Drops a line with ' step' anywhere in it, so a recorder, object or tag named that way
        // would lose its contact lines too.
        for (const auto& line : journal)
            if (line.find(" step") == std::string::npos) lines.push_back(line);
        return lines;
    }

    std::vector<std::string> journal;
};

TEST_F(ContactTest, BothSidesHearOfATriggerEntryOnceWithTheOthersTag) {
    SceneObject& zone = Zone("fog", {0, 0, 0}, {4, 4, 4});
    SceneObject& player = Box("player", {-5, 0, 0});
    player.SetTag("Player");
    // A volume without a body is fixed, and fixed volumes never meet, so the zone would not notice
    // the player without this.
    player.Add<SimulatedBody>().kinematic = true;
    Listen(zone, "zone");
    Listen(player, "player");
    RunFor(0.5);
    EXPECT_TRUE(Contacts().empty());
    // Thirty moves of 0.2 lead from x = -5 to 1. The zone's face is at -2 and the box reaches 0.5
    // ahead, so they meet at -2.5, about the 13th move; the later moves inside must add no line.
    for (int i = 0; i < 30; ++i) {  // walk in and stay inside
        player.SetPosition(player.Position() + Vector3(0.2f, 0, 0));
        Step();
    }
    EXPECT_EQ(Contacts(),
              (std::vector<std::string>{"zone enter player/Player", "player enter fog/Untagged"}));
}

TEST_F(ContactTest, LeavingAndComingBackIsANewEntry) {
    SceneObject& zone = Zone("fog", {0, 0, 0}, {2, 2, 2});
    SceneObject& player = Box("player", {0, 0, 0});
    player.SetTag("Player");
    player.Add<SimulatedBody>().kinematic = true;
    Listen(zone, "zone");
    RunFor(0.2);
    // The run after this move lets physics steps find the two apart, which makes the return a new
    // entry.
    player.SetPosition({10, 0, 0});
    RunFor(0.2);
    player.SetPosition({0, 0, 0});
    RunFor(0.2);
    EXPECT_EQ(Contacts(),
              (std::vector<std::string>{"zone enter player/Player", "zone enter player/Player"}));
}

TEST_F(ContactTest, FixedVolumesNeverMeetEachOtherNorDoTwoTriggers) {
    SceneObject& zone = Zone("fog", {0, 0, 0}, {4, 4, 4});
    Box("bench", {0, 0, 0});  // fixed, inside the zone
    SceneObject& other = Zone("other", {0, 0, 0}, {4, 4, 4});
    // With a body this zone is no longer fixed, so the silence between the two zones comes from
    // both being triggers.
    other.Add<SimulatedBody>().kinematic = true;
    Listen(zone, "zone");
    RunFor(0.5);
    EXPECT_TRUE(Contacts().empty());
}

TEST_F(ContactTest, ACollisionBeginsWhenADynamicBodyLandsAndIsToldAtTheEndOfThatStep) {
    SceneObject& floor = Floor();
    // The unit box starts 0.2 above its resting height of 0.5, half its edge, so it has to fall
    // before it can touch.
    SceneObject& crate = DynamicBox("crate", {0, 0.7f, 0});
    Listen(crate, "crate");
    Listen(floor, "floor");
    struct Landing : Component, ContactListener {
        float heightWhenTold = -1.0f;
        void OnCollisionBegan(const Contact&) override { heightWhenTold = Object().Position().y; }
    };
    Landing& landing = crate.Add<Landing>();
    RunFor(1.0);
    // Landing is heard once, by both, inside the physics step (its time step) and after the
    // simulation of that step (the crate stands on the floor already).
    EXPECT_EQ(Contacts(),
              (std::vector<std::string>{"floor hit crate/Untagged", "crate hit floor/Terrain"}));
    ContactRecorder& recorder = *crate.Find<ContactRecorder>();
    ASSERT_EQ(recorder.contacts.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.deltas[0], FrameTime::kPhysicsStep);
    EXPECT_NEAR(landing.heightWhenTold, 0.5f, 0.05f);
    EXPECT_NEAR(recorder.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
    EXPECT_NEAR(recorder.contacts[0].point.y, 0.0f, 0.02f);
    EXPECT_EQ(recorder.contacts[0].own.Get(), crate.Find<BoxVolume>());
    EXPECT_EQ(recorder.contacts[0].other.Get(), floor.Find<PlaneVolume>());
    // Each listener gets the contact from its own side: the plane is 'other' for the crate and
    // 'own' here.
    EXPECT_EQ(floor.Find<ContactRecorder>()->contacts[0].own.Get(), floor.Find<PlaneVolume>());
}

TEST_F(ContactTest, KinematicAndFixedSolidsDoNotCollide) {
    Floor();
    // The underside is at 0.4 - 0.5 = -0.1, below the floor, so the two do overlap and still
    // nothing is told.
    SceneObject& car = Box("car", {0, 0.4f, 0});
    car.Add<SimulatedBody>().kinematic = true;
    Listen(car, "car");
    RunFor(0.5);
    EXPECT_TRUE(Contacts().empty());
}

TEST_F(ContactTest, OnlyActiveListenersAreToldAndAFailingOneCostsOnlyItsOwnCall) {
    SceneObject& zone = Zone("fog", {0, 0, 0}, {4, 4, 4});
    auto& failing = Listen(zone, "failing");
    // The recorder writes its line before it throws, so the failing call still shows in the
    // journal.
    failing.throwOnContact = true;
    Listen(zone, "second");
    auto& disabled = Listen(zone, "disabled");
    disabled.SetEnabled(false);
    SceneObject& player = Box("player", {0, 0, 0});
    player.Add<SimulatedBody>().kinematic = true;
    RunFor(0.1);
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"failing enter player/Untagged",
                                                    "second enter player/Untagged"}));
    EXPECT_TRUE(log.Contains(
        "OnTriggerEntered of silkline::testing::ContactRecorder on 'fog' failed: unknown error"));
}

TEST_F(ContactTest, ATriggerAddedAtRunTimeUsesTheRadiusSetAfterIt) {
    SceneObject& crate = Box("crate", {0, 0, 0});
    crate.Add<SimulatedBody>().kinematic = true;
    Listen(crate, "crate");
    Step();
    auto& zone = crate.Add<SphereVolume>();
    zone.trigger = true;
    // The player's box spans x = 2.4 to 2.6, within this radius but clear of the crate's own box,
    // which ends at 0.5. The sphere also encloses that box, yet an object does not enter its own
    // trigger.
    zone.radius = 3.0f;
    SceneObject& player = Box("player", {2.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
    player.SetTag("Player");
    player.Add<SimulatedBody>().kinematic = true;
    RunFor(0.1);
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"crate enter player/Player"}));
}

TEST_F(ContactTest, ADisabledTriggerHearsNothingMore) {
    SceneObject& zone = Zone("fog", {0, 0, 0}, {2, 2, 2});
    Listen(zone, "zone");
    SceneObject& player = Box("player", {10, 0, 0});
    player.Add<SimulatedBody>().kinematic = true;
    RunFor(0.1);
    // Only the volume goes off; the recorder stays enabled and would still write an entry.
    zone.Find<BoxVolume>()->SetEnabled(false);
    player.SetPosition({0, 0, 0});
    RunFor(0.2);
    EXPECT_TRUE(Contacts().empty());
}

TEST_F(ContactTest, AListenerMayDestroyWhatItHeardOf) {
    SceneObject& zone = Zone("fog", {0, 0, 0}, {2, 2, 2});
    auto& recorder = Listen(zone, "zone");
    SceneObject& player = Box("player", {0, 0, 0});
    player.Add<SimulatedBody>().kinematic = true;
    Listen(player, "player");
    struct Destroyer : Component, ContactListener {
        void OnTriggerEntered(const Contact& contact) override {
            // Destroys the player in the middle of the call, although its own recorder listens for
            // the same contact.
            GetRuntime().DestroyNow(contact.other->Object());
        }
    };
    zone.Add<Destroyer>();
    RunFor(0.2);
    EXPECT_EQ(recorder.contacts.size(), 1u);
    EXPECT_FALSE(recorder.contacts[0].other);  // gone by now, and the journal said so
    EXPECT_EQ(runtime().FindObject("player"), nullptr);
}

}  // namespace
}  // namespace silkline::testing

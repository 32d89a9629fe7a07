/*
 * Checks how a pose state machine moves a scene object and its parts as triggers switch it between
 * states. The fixture builds two machines: one whose state returns by itself and one whose state
 * lasts. Tests set triggers, which are taken in the next frame, advance with Step() or RunFor()
 * and compare local positions, rotations and scales. Poses are offsets from where the object stood
 * at the start, so the rest position must be set before the first frame.
 */
#include "platform/animation/PoseStateMachine.h"

#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// A hand that recoils on "Fire" (a tenth of a second in, a tenth held, then back by itself),
// and a figure whose arm goes up on "Catch" and stays up.
class PoseStateMachineTest : public PlatformTest {
protected:
    PoseStateMachineTest()
        : hand(runtime().CreateObject("hand")),
          figure(runtime().CreateObject("figure")),
          arm(runtime().CreateObject("Arm", &figure)) {
        hand.SetLocalPosition({0.3f, -0.2f, 0.5f});
        recoil = &hand.Add<PoseStateMachine>();
        // A state has a name, its part poses, the seconds to blend in, the seconds to hold and the
        // state that follows. An empty part name means the object itself, and an empty follower
        // means that the state stays.
        recoil->states = {
            {"Idle", {}, 0.1f, 0.0f, ""},
            {"Recoil", {{"", {0, 0, -0.1f}, {-20, 0, 0}, Vector3::One()}}, 0.1f, 0.1f, "Idle"}};
        // The empty source lets "Fire" switch from any state, Recoil included; "Catch" below is
        // taken only in Walk.
        recoil->transitions = {{"Fire", "", "Recoil"}};

        arm.SetLocalPosition({0.4f, 1.2f, 0.0f});
        caught = &figure.Add<PoseStateMachine>();
        caught->states = {
            {"Walk", {}, 0.2f, 0.0f, ""},
            {"Caught",
             {{"", {0, -0.3f, 0}, {}, {1, 0.8f, 1}}, {"Arm", {}, {0, 0, 150}, Vector3::One()}},
             0.2f,
             0.0f,
             ""}};
        caught->transitions = {{"Catch", "Walk", "Caught"}};
    }

    // The order counts: members are initialised as declared, and arm needs figure as its parent.
    SceneObject& hand;
    SceneObject& figure;
    SceneObject& arm;
    PoseStateMachine* recoil;
    PoseStateMachine* caught;
};

TEST_F(PoseStateMachineTest, ARecoilBlendsInHoldsAndComesBackByItself) {
    Step(0.1);
    EXPECT_EQ(recoil->CurrentState(), "Idle");
    recoil->SetTrigger("Fire");
    Step(0.05);  // half-way in
    EXPECT_EQ(recoil->CurrentState(), "Recoil");
    // Half of the 0.1 second blend gives half of the offset: 0.5 - 0.05 = 0.45. The next step
    // completes it at 0.4.
    EXPECT_EQ(hand.LocalPosition(), Vector3(0.3f, -0.2f, 0.45f));
    Step(0.05);
    EXPECT_EQ(hand.LocalPosition(), Vector3(0.3f, -0.2f, 0.4f));
    EXPECT_EQ(hand.LocalRotation(), Quaternion::Euler(-20, 0, 0));
    Step(0.1);  // held, then back to idle
    EXPECT_EQ(recoil->CurrentState(), "Idle");
    // Twice the 0.1 seconds that Idle takes to blend in, so the hand is fully back at rest.
    RunFor(0.2, 0.05);
    EXPECT_EQ(hand.LocalPosition(), Vector3(0.3f, -0.2f, 0.5f));
    EXPECT_EQ(hand.LocalRotation(), Quaternion::Identity());
}

TEST_F(PoseStateMachineTest, AFiredRecoilStartsOverAndTriggersAreCounted) {
    Step(0.1);
    recoil->SetTrigger("Fire");
    recoil->SetTrigger("Fire");  // one switch, set twice
    // Counts the calls, not the switches they cause.
    EXPECT_EQ(recoil->TimesTriggered("Fire"), 2);
    Step(0.15);
    EXPECT_FALSE(recoil->IsTriggerSet("Fire"));
    recoil->SetTrigger("Fire");
    // Without the restart the recoil would now be 0.15 + 0.05 = 0.2 seconds old and back in Idle.
    Step(0.05);
    EXPECT_EQ(recoil->CurrentState(), "Recoil");
    EXPECT_FLOAT_EQ(recoil->StateTime(), 0.05f);
}

TEST_F(PoseStateMachineTest, ACaughtFigureDropsRaisesItsArmAndStays) {
    Step(0.1);
    caught->SetTrigger("Catch");
    RunFor(1.0, 0.05);
    EXPECT_EQ(caught->CurrentState(), "Caught");
    EXPECT_EQ(figure.LocalPosition(), Vector3(0, -0.3f, 0));
    EXPECT_EQ(figure.LocalScale(), Vector3(1, 0.8f, 1));
    EXPECT_EQ(arm.LocalRotation(), Quaternion::Euler(0, 0, 150));
    // The arm's pose only turns it, so its own offset from the figure stays as it was.
    EXPECT_EQ(arm.LocalPosition(), Vector3(0.4f, 1.2f, 0.0f));
    // No transition out of it: "Catch" again waits, set, for a state that takes it.
    caught->SetTrigger("Catch");
    Step(0.05);
    EXPECT_TRUE(caught->IsTriggerSet("Catch"));
    EXPECT_EQ(caught->CurrentState(), "Caught");
}

TEST_F(PoseStateMachineTest, ATriggerSetBeforeTheStartIsTakenAtTheFirstFrame) {
    caught->SetTrigger("Catch");
    // The machine starts in Walk, the first state of the list, and leaves it within the same
    // frame.
    Step(0.1);
    EXPECT_EQ(caught->CurrentState(), "Caught");
}

TEST_F(PoseStateMachineTest, AMissingPartIsNamedAndTheRestIsPosed) {
    SceneObject& other = runtime().CreateObject("other");
    auto& machine = other.Add<PoseStateMachine>();
    machine.states = {
        {"Still", {}, 0.1f, 0, ""},
        {"Up",
         {{"", {0, 1, 0}, {}, Vector3::One()}, {"Tail", {0, 1, 0}, {}, Vector3::One()}},
         0.0f,
         0,
         ""}};
    machine.transitions = {{"Go", "", "Up"}};
    machine.SetTrigger("Go");
    Step(0.1);
    EXPECT_TRUE(log.Contains("The pose state machine on 'other' has no part 'Tail' below 'other'"));
    EXPECT_EQ(other.LocalPosition(), Vector3(0, 1, 0));
}

}  // namespace
}  // namespace silkline::testing

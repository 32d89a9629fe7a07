/*
 * Runs a FirstPersonWalker against a physics world and checks where it ends up. Input comes from
 * an axis source opened by the fixture, from a controls callback, or from a drag on a look area;
 * RunFor and Step then turn it into motion. Distances rest on the default walking speed of 5 units
 * per second and on falling at 2 g. Positions are those of the capsule's centre, so standing on
 * the floor means y = 0.9.
 */
#include "platform/walker/FirstPersonWalker.h"

#include <gtest/gtest.h>

#include "platform/core/FrameTime.h"
#include "platform/input/InputAxes.h"
#include "platform/input/ScreenPointer.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/ui/TouchArea.h"
#include "tests/platform/physics/PhysicsTest.h"

namespace silkline::testing {
namespace {

// A walker 1.8 tall and 0.8 across, standing on a floor, with a head 0.7 above its centre.
class FirstPersonWalkerTest : public PhysicsTest {
protected:
    FirstPersonWalkerTest()
        : player(runtime().CreateObject("player")), head(runtime().CreateObject("head", &player)) {
        Floor();
        player.SetTag("Player");
        // Half the capsule's height, which puts its feet at y = 0.
        player.SetPosition({0.0f, 0.9f, 0.0f});
        head.SetLocalPosition({0.0f, 0.7f, 0.0f});
        CapsuleVolume& capsule = player.Add<CapsuleVolume>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        walker = &player.Add<FirstPersonWalker>();
        walker->view = Ref<SceneObject>(head);
        // Push writes to this source, so it must be open before a test pushes.
        axes = InputAxes::Current().OpenSource();
    }

    // The values stay set until the next Push, so one call keeps the walker going through a whole
    // RunFor.
    void Push(float sideways, float forward) {
        InputAxes::Current().SetValue(axes, InputAxes::kHorizontal, sideways);
        InputAxes::Current().SetValue(axes, InputAxes::kVertical, forward);
    }

    SceneObject& player;
    SceneObject& head;
    // A pointer, unlike the references above, because the walker is only added in the constructor
    // body, after the floor and the capsule.
    FirstPersonWalker* walker;
    InputAxes::SourceId axes;
};

TEST_F(FirstPersonWalkerTest, FallsUnderGravityAndStandsOnTheFloor) {
    player.SetPosition({0.0f, 5.0f, 0.0f});
    RunFor(0.3);
    // 2 g for 0.3 s: about 0.88 down.
    EXPECT_NEAR(player.Position().y, 5.0f - 9.81f * 0.3f * 0.3f, 0.1f);
    EXPECT_FALSE(walker->IsGrounded());
    // Falling the 4.1 units from 5 to 0.9 at 2 g takes about 0.65 s, so 1.3 s in all is ample.
    RunFor(1.0);
    EXPECT_NEAR(player.Position().y, 0.9f, 0.02f);
    EXPECT_TRUE(walker->IsGrounded());
}

TEST_F(FirstPersonWalkerTest, WithoutGravityItHangsWhereItIsPut) {
    walker->SetGravityMultiplier(0.0f);
    player.SetPosition({0.0f, 5.0f, 0.0f});
    RunFor(1.0);
    EXPECT_EQ(player.Position(), Vector3(0.0f, 5.0f, 0.0f));
    walker->SetGravityMultiplier(2.0f);
    RunFor(2.0);
    EXPECT_NEAR(player.Position().y, 0.9f, 0.02f);
}

TEST_F(FirstPersonWalkerTest, WalksByTheInputAxesAtItsSpeed) {
    // Lets the walker settle on the floor before its path is measured.
    RunFor(0.2);
    Push(0.0f, 1.0f);
    RunFor(1.0);
    EXPECT_NEAR(player.Position().z, 5.0f, 0.15f);
    EXPECT_NEAR(player.Position().y, 0.9f, 0.02f);

    walker->SetWalkAndRunSpeed(3.0f);
    // Both speeds are now 3, so running makes no difference to the distance.
    walker->running = true;
    Push(1.0f, 0.0f);
    RunFor(1.0);
    EXPECT_NEAR(player.Position().x, 3.0f, 0.15f);
    EXPECT_EQ(walker->walkSpeed, 3.0f);
    EXPECT_EQ(walker->runSpeed, 3.0f);
    walker->SetWalkAndRunSpeed(0.0f);
    Vector3 before = player.Position();
    // The sideways push is still held here; only the zero speed keeps the walker in place.
    RunFor(0.5);
    EXPECT_EQ(player.Position(), before);
}

TEST_F(FirstPersonWalkerTest, FixedControlsMoveItWhateverTheAxesSay) {
    walker->controls = [] {
        WalkerControls fixed;
        fixed.movementFromAxes = false;
        fixed.forward = 1.0f;
        fixed.lookTurnsView = false;
        return fixed;
    };
    // The axes ask for the opposite direction and a sidestep, so any leak from them would show in
    // z or x.
    Push(1.0f, -1.0f);
    RunFor(1.0);
    EXPECT_NEAR(player.Position().z, 5.0f, 0.15f);
    EXPECT_NEAR(player.Position().x, 0.0f, 1e-3f);
}

TEST_F(FirstPersonWalkerTest, WalksWhereTheViewLooks) {
    head.SetLocalEulerAngles({30.0f, 90.0f, 0.0f});  // turned right and looking down
    Push(0.0f, 1.0f);
    RunFor(1.0);
    // Looking down must not shorten the stride: scaled by cos 30 it would cover only about 4.33,
    // outside the tolerance.
    EXPECT_NEAR(player.Position().x, 5.0f, 0.15f);
    EXPECT_NEAR(player.Position().z, 0.0f, 1e-2f);
}

TEST_F(FirstPersonWalkerTest, AWallStopsItAndItSlidesAlong) {
    Box("wall", {0.0f, 2.0f, 3.0f}, {20.0f, 4.0f, 1.0f});  // near face at z = 2.5
    Push(0.5f, 1.0f);
    RunFor(2.0);
    EXPECT_NEAR(player.Position().z, 2.5f - 0.4f, 0.03f);
    // The push goes half as far sideways as forward, so x is only about 1.05 when the wall is
    // reached at z = 2.1. Passing 2 therefore takes movement along the wall.
    EXPECT_GT(player.Position().x, 2.0f);  // still moving sideways along the wall
}

TEST_F(FirstPersonWalkerTest, ItShovesACrateOutOfItsWay) {
    SceneObject& crate = DynamicBox("crate", {0.0f, 0.5f, 2.0f});
    Push(0.0f, 1.0f);
    RunFor(1.5);
    // An unhindered walk would cover 7.5 in this time, so the crate may slow the walker only a
    // little.
    EXPECT_GT(player.Position().z, 6.0f);
    EXPECT_GT(crate.Position().z, 3.0f);
}

TEST_F(FirstPersonWalkerTest, APullThatCarriesItStartsItsFallAfresh) {
    player.SetPosition({0.0f, 50.0f, 0.0f});
    RunFor(1.0);
    // Downward speed is negative; a second at 2 g gives about -19.6.
    EXPECT_LT(walker->VerticalSpeed(), -15.0f);
    player.SetPosition({0.0f, 3.0f, 0.0f});  // a tween puts it there
    // A single physics step leaves time for only a little new speed, so a value below -1 would
    // mean the old fall was carried over.
    Step(FrameTime::kPhysicsStep);
    EXPECT_GT(walker->VerticalSpeed(), -1.0f);
}

TEST_F(FirstPersonWalkerTest, TheLookDragTurnsTheViewOnlyWhenToldSo) {
    SceneObject& area = runtime().CreateObject("look area");
    area.Add<TouchArea>();
    walker->lookArea = Ref<LookDragArea>(area.Add<LookDragArea>());
    // Captured by reference, so changing it later changes what the callback answers.
    bool turns = true;
    walker->controls = [&turns] {
        WalkerControls c;
        c.lookTurnsView = turns;
        return c;
    };
    Step();
    ScreenPointer& pointer = ScreenPointer::Current();
    // The pointer is placed before the press, so the drag is measured from this point.
    pointer.MoveTo({100.0f, 100.0f, 0.0f});
    runtime().Press(area, true);
    Step();
    pointer.MoveTo({400.0f, 200.0f, 0.0f});  // right 300 and up 100
    Step();
    // The look turns 0.15 degrees per unit: 300 gives 45 and 100 gives 15. Looking up is negative
    // pitch, and the yaw turns the player's own body, as its forward vector shows.
    EXPECT_NEAR(walker->Yaw(), 45.0f, 1e-3f);
    EXPECT_NEAR(walker->Pitch(), -15.0f, 1e-3f);
    EXPECT_NEAR(player.Forward().x, std::sqrt(0.5f), 1e-4f);

    pointer.MoveTo({400.0f, 2000.0f, 0.0f});  // far up: the tilt stops at its limit
    Step();
    EXPECT_NEAR(walker->Pitch(), -80.0f, 1e-3f);

    turns = false;
    Quaternion before = player.Rotation();
    // With turning on, these 400 units to the left would be 60 degrees of yaw.
    pointer.MoveTo({0.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(player.Rotation(), before);
    turns = true;
    Step();  // what was dragged meanwhile does not come back
    EXPECT_EQ(player.Rotation(), before);
}

TEST_F(FirstPersonWalkerTest, TriggersHearItAsThePlayer) {
    SceneObject& zone = Zone("fog", {0.0f, 1.0f, 4.0f}, {4.0f, 4.0f, 2.0f});
    auto& recorder = zone.Add<ContactRecorder>();
    Push(0.0f, 1.0f);
    // At 5 units per second the walker reaches the zone around z = 4 within this second, and its
    // entry is to be noted once.
    RunFor(1.0);
    ASSERT_EQ(recorder.contacts.size(), 1u);
    EXPECT_EQ(recorder.contacts[0].otherTag, "Player");
}

TEST_F(FirstPersonWalkerTest, NothingMovesAtTimeScaleZero) {
    runtime().SetTimeScale(0.0f);
    player.SetPosition({0.0f, 4.0f, 0.0f});
    Push(0.0f, 1.0f);
    RunFor(1.0);
    // Neither the push nor gravity may act, so the position is compared exactly.
    EXPECT_EQ(player.Position(), Vector3(0.0f, 4.0f, 0.0f));
}

TEST_F(FirstPersonWalkerTest, WithoutACapsuleItSaysSoOnceAndStandsStill) {
    // A disabled capsule counts as none, and without one the walker does not even fall.
    player.Find<CapsuleVolume>()->SetEnabled(false);
    player.SetPosition({0.0f, 4.0f, 0.0f});
    RunFor(0.5);
    EXPECT_EQ(player.Position(), Vector3(0.0f, 4.0f, 0.0f));
    // Half a second spans many frames, so a count of 1 shows that the message is not repeated in
    // each of them.
    EXPECT_EQ(log.Count("The walker on 'player' has no active capsule volume and stands still"),
              1u);
}

}  // namespace
}  // namespace silkline::testing

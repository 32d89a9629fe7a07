/*
 * Fires the spider's web at each kind of target in the swing scene and checks what the shot sets
 * in motion. Each Fire call gives a sound and a hand trigger, while the hit is settled in the next
 * physics step, so the tests aim, call Fire and run a step before looking at results. A building
 * or road starts the position tween and changes the walker's gravity and speeds; a bandit is
 * caught and paid for; other hits and misses spend the shot without a swing. The tween's end
 * reaches Spider::EndTween, which ends the swing.
 */
#include "game/minigames/swing/Spider.h"

#include <gtest/gtest.h>

#include "tests/game/minigames/swing/SwingTest.h"

namespace silkline::testing {
namespace {

using SpiderTest = SwingTest;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(SpiderTest, AWebAtABuildingPullsThePlayerToClingTwoUnitsInFrontOfIt) {
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    // The scene starts with a gravity multiplier of 0, so it is set to 2 here; otherwise the zero
    // checked after the shot would prove nothing.
    walker->SetGravityMultiplier(2.0f);
    walker->SetWalkAndRunSpeed(5.0f);
    spider->Fire();
    PhysicsStep();
    EXPECT_TRUE(spider->IsFlying());
    // The tower's face is at z = 20 and the pull ends 2 units before it, at z = 22.
    ExpectNear(tween->to, {10.0f, 5.0f, 22.0f});
    ExpectNear(tween->from, {10.0f, 5.0f, 40.0f});
    EXPECT_EQ(walker->gravityMultiplier, 0.0f);
    EXPECT_EQ(walker->walkSpeed, 0.0f);
    EXPECT_EQ(walker->runSpeed, 0.0f);
    EXPECT_FALSE(net->toGround);
    EXPECT_TRUE(Line().IsShown());
    ExpectNear(Line().Point(1), {10.0f, 5.0f, 20.0f});

    RunFor(1.2, FrameTime::kPhysicsStep);
    // The pull is done and the scene ended the swing: the line is gone, the player clings.
    ExpectNear(player->Position(), {10.0f, 5.0f, 22.0f});
    EXPECT_FALSE(spider->IsFlying());
    EXPECT_FALSE(Line().IsShown());
    RunFor(1.0);
    ExpectNear(player->Position(), {10.0f, 5.0f, 22.0f});
    EXPECT_EQ(walker->gravityMultiplier, 0.0f);
}

TEST_F(SpiderTest, AWebAtTheRoadPullsThePlayerDownToWalkAgain) {
    // The target is straight below, so Aim pitches the camera by 90 degrees instead of turning the
    // player.
    Aim({0.0f, 10.0f, 30.0f}, {0.0f, 0.0f, 30.0f});
    spider->Fire();
    PhysicsStep();
    // The pull aims at 0.75, lower than the 0.9 at which the middle of a 1.8 high capsule rests on
    // the road, so it ends against the ground, not above it.
    ExpectNear(tween->to, {0.0f, 0.75f, 30.0f});
    EXPECT_EQ(walker->gravityMultiplier, 2.0f);
    EXPECT_EQ(walker->walkSpeed, 3.0f);
    EXPECT_EQ(walker->runSpeed, 3.0f);
    EXPECT_TRUE(net->toGround);
    ExpectNear(Line().Point(1), {0.0f, 0.0f, 30.0f});

    // The line's start follows the hand in every frame, also frames without a physics step.
    runtime().SetTimeScale(0.0f);
    hand->SetLocalPosition({0.5f, -0.3f, 0.5f});
    Step();
    ExpectNear(Line().Point(0), hand->Position(), 1e-5f);

    runtime().SetTimeScale(1.0f);
    RunFor(2.0);
    // Pulled down and standing on the road, the capsule's foot on it.
    EXPECT_NEAR(player->Position().y, 0.9f, 0.02f);
    EXPECT_TRUE(walker->IsGrounded());
}

TEST_F(SpiderTest, AWebToABuildingLeavesTheLineStartToThePhysicsSteps) {
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    spider->Fire();
    PhysicsStep();
    const Vector3 start = Line().Point(0);
    // Stopped time lets a frame pass without a physics step. With toGround false the line start
    // must then stay put although the hand moved.
    runtime().SetTimeScale(0.0f);
    hand->SetLocalPosition({0.5f, -0.3f, 0.5f});
    Step();
    EXPECT_EQ(Line().Point(0), start);
}

TEST_F(SpiderTest, AWebAtABanditCatchesHimPaysAndShowsTheLineForOneSecond) {
    Aim({-20.0f, 1.5f, 40.0f}, {-20.0f, 0.9f, 60.0f});
    const Vector3 standing = player->Position();
    spider->Fire();
    PhysicsStep();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"web", "caught"}));
    // The purse starts at 10; the reward of 50 is doubled by the economy, giving 110.
    EXPECT_EQ(Balance(), 10 + 50 * 2);
    EXPECT_TRUE(Line().IsShown());
    EXPECT_FALSE(spider->IsFlying());
    EXPECT_EQ(player->Position(), standing);

    Step();
    EXPECT_EQ(bandit->Anim->CurrentState(), "Caught");
    Drawable& look = *bandit->rend;
    EXPECT_EQ(look.OwnMaterial(0).mainTexture.Get(), caughtJacket.Get());
    EXPECT_EQ(look.OwnMaterial(1).mainTexture.Get(), caughtTrousers.Get());
    // His own copies: the shared materials, and so the other bandit, keep their look.
    EXPECT_FALSE(jacket->mainTexture);
    EXPECT_FALSE(trousers->mainTexture);
    EXPECT_EQ(otherBandit->rend->SharedMaterial(0), jacket.get());

    RunFor(0.9);
    EXPECT_TRUE(Line().IsShown());
    RunFor(0.1 + 1e-3);
    EXPECT_FALSE(Line().IsShown());
}

// Once caught, a bandit is no target: a web at him is spent as a miss is (its sound and the
// hand's trigger, nothing else), however often he is shot, while the next bandit still pays.
TEST_F(SpiderTest, ACaughtBanditPaysOnceAndAWebAtHimAfterwardsIsSpent) {
    Aim({-20.0f, 1.5f, 40.0f}, {-20.0f, 0.9f, 60.0f});
    spider->Fire();
    PhysicsStep();
    ASSERT_EQ(Balance(), 10 + 100);
    // Waits out the second in which the first catch still shows its line, so a line seen later
    // would come from a new shot.
    RunFor(1.1);
    ASSERT_FALSE(Line().IsShown());

    for (int shot = 0; shot < 4; ++shot) {
        spider->Fire();
        PhysicsStep();
        EXPECT_FALSE(Line().IsShown()) << "shot " << shot;
        RunFor(0.5);
    }
    EXPECT_EQ(Balance(), 10 + 100);
    EXPECT_EQ(store().GetInt("shopcurrency"), 10 + 100);
    EXPECT_EQ(PlayedClips(),
              (std::vector<std::string>{"web", "caught", "web", "web", "web", "web"}));
    EXPECT_EQ(spider->anim->TimesTriggered("Fire"), 5);
    EXPECT_EQ(bandit->Anim->TimesTriggered("Catch"), 1);
    EXPECT_FALSE(bandit->IsInvoking(&Bandit::EndAnim));
    EXPECT_FALSE(spider->IsFlying());
    EXPECT_TRUE(bandit->IsCaught());
    EXPECT_FALSE(otherBandit->IsCaught());

    Aim({-30.0f, 1.5f, 40.0f}, {-30.0f, 0.9f, 60.0f});
    spider->Fire();
    PhysicsStep();
    EXPECT_EQ(Balance(), 10 + 200);
    EXPECT_TRUE(Line().IsShown());
}

TEST_F(SpiderTest, TheWebObjectRunsATenthAheadOfThePull) {
    tween->duration = 1000.0f;  // progress stays near 0 over the first steps
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    // Where the web object starts: the web start's place at the shot.
    const Vector3 from = hand->Parent()->FindChild("web start")->Position();
    const Vector3 hit(10.0f, 5.0f, 20.0f);
    spider->Fire();
    PhysicsStep();
    // Read before the next step, because that step places the web from the progress reached so
    // far, not from the value after it.
    const float progress = tween->Factor();
    PhysicsStep();
    ExpectNear(net->Object().Position(), from + (hit - from) * (0.1f + progress), 1e-4f);
    ExpectNear(net->Object().Position(), from + (hit - from) * 0.1f, 2e-3f);

    tween->duration = 1.0f;
    // Brings the pull to 0.9, where 0.9 + 0.1 puts the web exactly at the hit. The second step
    // below checks that it stays there rather than running past.
    RunFor(0.9 - tween->Factor(), FrameTime::kPhysicsStep);
    ASSERT_GE(tween->Factor(), 0.9f - 1e-4f);
    PhysicsStep();
    ExpectNear(net->Object().Position(), hit, 1e-4f);
    PhysicsStep();
    ExpectNear(net->Object().Position(), hit, 1e-4f);
}

TEST_F(SpiderTest, TwoShotsBeforeOnePhysicsStepAreOneShotWithTwoSoundsAndTriggers) {
    Aim({-20.0f, 1.5f, 40.0f}, {-20.0f, 0.9f, 60.0f});
    spider->Fire();
    // The second call comes before the step that settles the first, so both share one hit and one
    // payment of 100.
    spider->Fire();
    PhysicsStep();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"web", "web", "caught"}));
    EXPECT_EQ(spider->anim->TimesTriggered("Fire"), 2);
    EXPECT_EQ(Balance(), 10 + 100);
    RunFor(0.5);
    EXPECT_EQ(Balance(), 10 + 100);
}

TEST_F(SpiderTest, AMissSpendsTheShotAfterItsSoundAndTrigger) {
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 50.0f, 80.0f});  // up into the sky
    spider->Fire();
    PhysicsStep();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"web"}));
    EXPECT_EQ(spider->anim->TimesTriggered("Fire"), 1);
    EXPECT_FALSE(spider->IsFlying());
    EXPECT_FALSE(Line().IsShown());
    // Spent: turning to the tower afterwards fires nothing.
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    RunFor(0.2);
    EXPECT_FALSE(spider->IsFlying());
}

TEST_F(SpiderTest, AnythingElseItHitsIsAMissToo) {
    SceneObject& wall = runtime().CreateObject("billboard");
    // Untagged and standing at z = 30, between the player at 40 and the tower at 20. The web stops
    // at it and does not go on to the tower.
    wall.SetPosition({10.0f, 5.0f, 30.0f});
    wall.Add<BoxVolume>().size = {4.0f, 4.0f, 0.2f};
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    spider->Fire();
    PhysicsStep();
    EXPECT_FALSE(spider->IsFlying());
    EXPECT_FALSE(Line().IsShown());
}

TEST_F(SpiderTest, ANewShotDuringASwingStartsFromWhereThePlayerIs) {
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    spider->Fire();
    PhysicsStep();
    RunFor(0.5, FrameTime::kPhysicsStep);
    const Vector3 halfWay = player->Position();
    // Proves he has left z = 40, so the new pull's start can be told from the old one's.
    EXPECT_LT(halfWay.z, 39.0f);
    // The view is vertical, parallel to the usual up vector, so another one is given. He hangs
    // above the road here, which spans z = 25 to 35.
    camera->SetRotation(Quaternion::LookRotation({0.0f, -1.0f, 0.0f}, {0, 0, 1}));
    spider->Fire();
    PhysicsStep();
    EXPECT_TRUE(spider->IsFlying());
    ExpectNear(tween->from, halfWay, 0.2f);
    EXPECT_TRUE(net->toGround);
}

// Mid-pull the player turns round and fires back the way he came: the web goes past his own
// capsule to the tower behind. A quick pull moves him well over his capsule's width in a frame.
TEST_F(SpiderTest, AWebFiredBackAlongAPullGoesPastThePlayersOwnCapsule) {
    SceneObject& behind = runtime().CreateObject("tower behind");
    behind.SetTag("Building");
    behind.SetPosition({10.0f, 50.0f, 80.0f});  // its face at z = 70, facing -z
    behind.Add<BoxVolume>().size = {40.0f, 100.0f, 20.0f};
    tween->duration = 0.25f;
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    spider->Fire();
    PhysicsStep();
    RunFor(0.1, FrameTime::kPhysicsStep);
    ASSERT_TRUE(spider->IsFlying());
    // More than 6 of the 18 units are done, against a capsule 0.8 wide, so a body left at its old
    // place would lie in the web's way.
    ASSERT_LT(player->Position().z, 34.0f);

    camera->SetRotation(Quaternion::LookRotation({0.0f, 0.0f, 1.0f}));
    spider->Fire();
    PhysicsStep();
    ExpectNear(net->to, {10.0f, 5.0f, 70.0f});
    // The 2 units are taken on the side the face looks to: 70 - 2 = 68 here, 20 + 2 = 22 at the
    // first tower.
    ExpectNear(tween->to, {10.0f, 5.0f, 68.0f});
    EXPECT_TRUE(spider->IsFlying());
}

TEST_F(SpiderTest, ATheViewersFireActionFiresTheWeb) {
    auto& manager = runtime().CreateObject("controls").Add<ManagementControl>();
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    manager.CardBoardFire();
    PhysicsStep();
    EXPECT_TRUE(spider->IsFlying());
    // The spider sits on the player's object, so the whole player goes with it.
    runtime().DestroyNow(player->Find<Spider>()->Object());
    manager.CardBoardFire();
    EXPECT_TRUE(log.Contains("The viewer's fire control has no web to fire: there is no spider"));
}

TEST_F(SpiderTest, WithoutACameraAShotIsSpentQuietly) {
    runtime().DestroyNow(*camera);
    spider->Fire();
    RunFor(0.5);
    EXPECT_FALSE(spider->IsFlying());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"web"}));
}

TEST_F(SpiderTest, AFigureTaggedBanditThatIsNoBanditIsNotCaught) {
    SceneObject& dummy = runtime().CreateObject("dummy");
    dummy.SetTag("Bandit");
    // At z = 50 it stands before the real bandit at 60 on the same line, so the web meets it
    // first.
    dummy.SetPosition({-20.0f, 0.9f, 50.0f});
    dummy.Add<BoxVolume>();
    Aim({-20.0f, 1.5f, 40.0f}, {-20.0f, 0.9f, 60.0f});
    spider->Fire();
    PhysicsStep();
    EXPECT_EQ(Balance(), 10);
    EXPECT_TRUE(log.Contains("'dummy' is tagged Bandit but is no bandit: nobody is caught"));
}

TEST_F(SpiderTest, WithoutTheFlightControllerABanditIsCaughtButPaysNothing) {
    // The reward comes from the controller, so without it there is no amount to pay; the catch and
    // the line do not depend on it.
    runtime().DestroyNow(runtime().FindFirst<DD_Game>()->Object());
    Aim({-20.0f, 1.5f, 40.0f}, {-20.0f, 0.9f, 60.0f});
    spider->Fire();
    PhysicsStep();
    Step();
    EXPECT_EQ(bandit->Anim->CurrentState(), "Caught");
    EXPECT_EQ(Balance(), 10);
    EXPECT_TRUE(Line().IsShown());
    EXPECT_TRUE(log.Contains(
        "The bandit pays nothing: the scene has no flight controller to set the reward"));
}

}  // namespace
}  // namespace silkline::testing

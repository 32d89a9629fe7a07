#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/SwingMoves.h"
#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/flight/DD_Game.h"
#include "platform/core/FrameTime.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/render/SceneFog.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScene.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/minigames/swing/SwingContent.h"
#include "tests/support/scenes/GameSceneTest.h"

namespace silkline::testing {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The web swing as a player meets it in "game", over one settings file, with the phone held
// upright in front of the eyes.
class SwingSceneTest : public GameSceneTest {
protected:
    SwingSceneTest() {
        InstallGame();
        HoldThePhoneUpright();
    }
    // "game" as if nothing had been chosen in the hub: the flight's carousel.
    SwingContent Load() {
        runtime().LoadScene(kGameScene);
        Step();
        return Find<SwingContent>();
    }
    // In by the carousel's way, by touch.
    SwingContent Enter() {
        SwingContent swing = Load();
        Tap(swing.carouselEntry);
        Tap(swing.touchButton);
        return swing;
    }
    int32_t Balance() const { return RewardedVideoController::Instance->currency; }

    std::ostringstream said;
};

TEST_F(SwingSceneTest, TheWayInHidesTheFlightAndTheSwingsControlsTakeOver) {
    SwingContent swing = Load();
    const FlightContent flight = Find<FlightContent>();
    EXPECT_FALSE(swing.player->IsShown()) << "the city waits";
    EXPECT_TRUE(ManagementControl::Instance == flight.controls);
    EXPECT_EQ(FrameTime::Scale(), 0.0f) << "the flight stops time when the scene starts";

    Tap(swing.carouselEntry);
    EXPECT_FALSE(flight.select->selectContainer->IsShown());
    EXPECT_FALSE(flight.game->Select->IsShown());
    EXPECT_TRUE(swing.modePanel->IsShown());
    EXPECT_TRUE(swing.player->IsShown());
    EXPECT_TRUE(ManagementControl::Instance == swing.controls) << "the swing's manager is newer";

    Tap(swing.touchButton);
    EXPECT_FALSE(swing.modePanel->IsShown());
    EXPECT_EQ(FrameTime::Scale(), 1.0f);
    for (const Ref<SceneObject>& control :
         {swing.fireButton, swing.touchPad, swing.lookArea, swing.backButton}) {
        EXPECT_TRUE(control->IsShown()) << control->Name();
    }
    EXPECT_FALSE(swing.viewerFire->IsShown());
    EXPECT_FALSE(swing.viewerBack->IsShown());
    EXPECT_EQ(swing.controls->typeManagementControl, TypeOfManagementControl::Touch);
    EXPECT_EQ(swing.balanceLabel->Text(), std::to_string(Balance()));
}

// A player who opens the swing and would rather fly goes back from the mode choice to the
// flight's carousel, as the swing's own way back does once it runs.
TEST_F(SwingSceneTest, TheModeChoiceLeadsBackToTheFlight) {
    SwingContent swing = Load();
    Tap(swing.carouselEntry);
    ASSERT_TRUE(swing.modePanel->IsShown());
    Tap(swing.modeBackButton);
    RunFor(0.25);  // the screen is turned to landscape first, in real time
    WaitForScene(kGameScene);
    const FlightContent flight = Find<FlightContent>();
    EXPECT_TRUE(flight.select->selectContainer->IsShown()) << "back on the carousel";
    EXPECT_FALSE(Find<SwingContent>().modePanel->IsShown());
}

// The whole swing by touch: up to a tower, down to the road, a bandit caught, the haze walked
// into, the crates knocked over; and the reward still there when the game is opened again.
TEST_F(SwingSceneTest, SwingsCatchesAndFadesOnTheSettingsFile) {
    SwingContent swing = Enter();
    AutoplayDriver driver(runtime(), said);
    SwingMoves moves(driver, swing);

    moves.LookAt({9.0f, 10.0f, -84.0f});
    moves.Fire();
    ASSERT_TRUE(swing.spider->IsFlying());
    ExpectNear(swing.web->to, {9.0f, 10.0f, -84.0f}, 1e-3f);
    EXPECT_TRUE(swing.web->Object().Find<TwoPointLine>()->IsShown());
    ASSERT_TRUE(moves.WaitForPull());
    EXPECT_FALSE(swing.web->Object().Find<TwoPointLine>()->IsShown()) << "the pull's end ended it";
    RunFor(1.0);
    ExpectNear(swing.player->Position(), {7.0f, 10.0f, -84.0f}, 1e-3f);
    EXPECT_EQ(swing.walker->gravityMultiplier, 0.0f);
    EXPECT_EQ(swing.walker->walkSpeed, 0.0f);

    moves.LookAt({0.0f, 0.02f, -70.0f});
    moves.Fire();
    ASSERT_TRUE(moves.WaitForPull());
    RunFor(0.5);
    ExpectNear(swing.player->Position(), {0.0f, 0.92f, -70.0f}, 0.02f);
    EXPECT_TRUE(swing.walker->IsGrounded());
    EXPECT_EQ(swing.walker->gravityMultiplier, 2.0f);
    EXPECT_EQ(swing.walker->runSpeed, 3.0f);

    const Bandit& bandit = *swing.city.streetBandit;
    const int32_t before = Balance();
    moves.LookAt(bandit.Object().Position() + Vector3(0.0f, 0.2f, 0.0f));
    moves.Fire();
    Step();
    const int32_t reward = DD_Game::Instance->baseReward;  // times 1 at the flight's item 0
    EXPECT_EQ(Balance(), before + reward);
    EXPECT_EQ(SettingsStore::Current().GetInt("shopcurrency"), before + reward);
    EXPECT_EQ(swing.balanceLabel->Text(), std::to_string(before + reward));
    EXPECT_EQ(bandit.Anim->CurrentState(), "Caught");
    EXPECT_EQ(bandit.rend->SharedMaterial(0)->mainTexture->Name(), "bandit_jacket_caught");
    EXPECT_EQ(swing.city.bandits[1]->rend->SharedMaterial(0)->mainTexture->Name(), "bandit_jacket")
        << "the others keep their own look";
    RunFor(1.1);
    EXPECT_FALSE(swing.web->Object().Find<TwoPointLine>()->IsShown());

    // Into the haze: the fog thickens toward the zone's, frame by frame.
    moves.LookAt({0.0f, 1.6f, 0.0f});
    const FogTrigger& haze = *swing.city.hazeZone;
    ASSERT_TRUE(moves.Walk(1.0f, 15.0, [&] { return FogTrigger::activeTrigger.Get() == &haze; }));
    const float entered = SceneFog::Current().density;
    RunFor(0.5);
    EXPECT_GT(SceneFog::Current().density, entered);
    EXPECT_LT(SceneFog::Current().density, haze.targetDensity);

    // On into the crates: the lower one is knocked over and gone five seconds later.
    Ref<SceneObject> crate(swing.city.roadCrate->Object());
    Ref<SceneObject> top(swing.city.looseObjects[1]->Object());
    ASSERT_TRUE(moves.Walk(1.0f, 15.0, [&] { return !crate->Find<SimulatedBody>()->kinematic; }));
    moves.Walk(1.0f, 1.5, [] { return false; });
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->Find<SimulatedBody>()->kinematic) << "the player came near the top one too";
    EXPECT_FALSE(haze.isColorChange) << "settled in the band by now";
    EXPECT_GE(SceneFog::Current().density, 0.95f * haze.targetDensity);
    RunFor(5.2);
    EXPECT_FALSE(crate);

    // The game closed and opened again: the bandit's reward is still there.
    const int32_t kept = Balance();
    Reopen();
    HoldThePhoneUpright();
    Load();
    EXPECT_EQ(Balance(), kept);
}

TEST_F(SwingSceneTest, FromTheHubTheControlChoiceLeadsInAndTheViewerFiresAndWalks) {
    runtime().LoadScene(kGame1Scene);
    Step();
    const LevelSelectionContent hub = Find<LevelSelectionContent>();
    FrameTime::SetScale(0.0f);
    Tap(hub.play3DButton);
    WaitForScene(kGameScene);
    SwingContent swing = Find<SwingContent>();
    EXPECT_FALSE(swing.carouselEntry->IsShown()) << "the hub chose the airliner";
    Tap(swing.controlChoiceEntry);
    Tap(swing.cardboardButton);
    EXPECT_TRUE(swing.viewer->IsEnabled());
    EXPECT_TRUE(swing.viewerFire->IsShown());
    EXPECT_TRUE(swing.viewerMove->IsShown());
    EXPECT_FALSE(swing.touchPad->IsShown());
    RunFor(0.2);

    // The gaze rests on the reticle straight ahead; the viewer's button fires the web there.
    EXPECT_TRUE(swing.gaze->Target() == swing.viewerFire);
    swing.gaze->Trigger(true);
    Step();
    swing.gaze->Trigger(false);
    RunFor(0.1);
    EXPECT_EQ(swing.spider->anim->TimesTriggered("Fire"), 1);

    // The move button walks the player the way the view looks while it is held.
    const Vector3 start = swing.player->Position();
    runtime().Press(*swing.viewerMove, true);
    RunFor(0.5);
    EXPECT_EQ(swing.controls->cardboardVerticalInput, 1.0f);
    runtime().Press(*swing.viewerMove, false);
    Step();
    EXPECT_EQ(swing.controls->cardboardVerticalInput, 0.0f);
    EXPECT_GT(Vector3::Distance(start, swing.player->Position()), 1.5f);
}

// In the viewer the screen is out of reach: the gaze and the viewer's one button are all a
// player has. Looking down finds the move button and, further down, the way back, at any
// heading; the way back leads to the flight's carousel, as the screen's does.
TEST_F(SwingSceneTest, InTheViewerLookingDownReachesTheMoveButtonAndTheWayBack) {
    SwingContent swing = Load();
    Tap(swing.carouselEntry);
    EXPECT_FALSE(swing.viewerBack->IsShown()) << "not before the viewer's mode is chosen";
    Tap(swing.cardboardButton);
    ASSERT_TRUE(swing.viewerBack->IsShown());
    ScriptedGyroscope& phone = *Gyroscope::Current().Scripted();
    // Down by `pitch` degrees, turned left by `heading`.
    auto lookDown = [&](float pitch, float heading) {
        phone.SetAttitude(Quaternion::AngleAxis(heading, Vector3::Forward()) *
                          Quaternion::AngleAxis(90.0f - pitch, Vector3::Right()));
        RunFor(0.1);
        return swing.gaze->Target();
    };
    for (float heading : {0.0f, 70.0f, -150.0f}) {
        SCOPED_TRACE(heading);
        EXPECT_TRUE(lookDown(0.0f, heading) == swing.viewerFire);
        EXPECT_TRUE(lookDown(24.0f, heading) == swing.viewerMove);
        EXPECT_TRUE(lookDown(40.0f, heading) == swing.viewerBack);
    }

    swing.gaze->Trigger(true);
    Step();
    swing.gaze->Trigger(false);
    RunFor(0.25);  // the screen is turned to landscape first, in real time
    WaitForScene(kGameScene);
    const FlightContent flight = Find<FlightContent>();
    EXPECT_TRUE(flight.select->selectContainer->IsShown()) << "back on the carousel";
    EXPECT_FALSE(Find<SwingContent>().player->IsShown());
}

TEST_F(SwingSceneTest, AfterTheFlightTheGameOverPanelLeadsIn) {
    SwingContent swing = Load();
    const FlightContent flight = Find<FlightContent>();
    Tap(flight.flyButton);
    Tap(flight.touchButton);
    for (int i = 0; i < 60 * 30 && flight.game->gameState != GameState::Ended; ++i)
        Step();
    ASSERT_EQ(flight.game->gameState, GameState::Ended);
    Step();
    Tap(swing.gameOverEntry);
    EXPECT_FALSE(flight.select->endGameContainer->IsShown());
    EXPECT_FALSE(flight.game->Game->IsShown());
    Tap(swing.touchButton);
    EXPECT_EQ(FrameTime::Scale(), 1.0f) << "game over stopped time; the swing starts it";
    RunFor(1.0);
    EXPECT_TRUE(swing.walker->IsGrounded());
}

}  // namespace
}  // namespace silkline::testing

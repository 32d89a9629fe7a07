#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/presentation/Init.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/FrameTime.h"
#include "platform/input/InputAxes.h"
#include "platform/input/ScreenPointer.h"
#include "platform/random/Random.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "platform/viewer/ViewFrameEffect.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScene.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "tests/support/platform/StateHash.h"
#include "tests/support/scenes/GameSceneTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// The flight as a player meets it in "game", over one settings file: the phone is held upright
// in front of the eyes unless a test turns it.
class FlightSceneTest : public GameSceneTest {
protected:
    FlightSceneTest() {
        InstallGame();
        HoldThePhoneUpright();
    }

    ScriptedGyroscope& phone() { return *Gyroscope::Current().Scripted(); }
    // Straight into "game", as if nothing had been chosen in the hub.
    FlightContent Enter() {
        runtime().LoadScene(kGameScene);
        Step();
        return Find<FlightContent>();
    }
    // Frames until the flight is over, noting the flight clock at which each phase began.
    std::vector<float> FlyToTheEnd(const FlightContent& flight) {
        std::vector<float> began;
        for (int frame = 0; frame < 60 * 40 && flight.game->gameState != GameState::Ended;
             ++frame) {
            const int32_t phase = flight.game->gamePhase;
            Step();
            if (flight.game->gamePhase != phase) began.push_back(flight.game->gameTime);
        }
        began.push_back(flight.game->gameTime);  // game over
        return began;
    }
    int32_t Balance() { return SettingsStore::Current().GetInt("shopcurrency"); }
    SilentAudioBackend& silent() { return *AudioOutput::Current().Silent(); }
};

TEST_F(FlightSceneTest, FromTheHubsPlayIn3DToGameOverAndBackToTheSelection) {
    SettingsStore::Current().SetInt("lockitem_14", 1);  // the third level, unlocked by a video
    runtime().LoadScene(kGame1Scene);
    Step();
    const LevelSelectionContent hub = Find<LevelSelectionContent>();
    Tap(hub.rightButton);
    Tap(hub.rightButton);
    const int32_t before = Balance();
    FrameTime::SetScale(0.0f);
    Tap(hub.play3DButton);
    WaitForScene(kGameScene);

    const FlightContent flight = Find<FlightContent>();
    ASSERT_TRUE(Init::I);
    EXPECT_EQ(Init::I->index, 2);
    EXPECT_TRUE(flight.select->controlContainer->IsShown());
    EXPECT_EQ(FrameTime::Scale(), 0.0f) << "nothing runs before boarding";

    Tap(flight.touchButton);
    EXPECT_FALSE(Init::I) << "the flight read the carrier and destroyed it";
    EXPECT_EQ(flight.game->gameItemIndex, 2);
    EXPECT_EQ(flight.game->currentGameItem->SharedMaterial(0)->mainTexture->Name(),
              kAirlinerTextures[2]);
    EXPECT_TRUE(flight.cabinCamera->IsActiveAndEnabled());
    EXPECT_FALSE(flight.showroomCamera->IsActiveAndEnabled());
    EXPECT_TRUE(flight.touchPad->IsShown());
    // The tap's frame opened the item and ended the countdown; the next one takes off.
    EXPECT_EQ(flight.game->gameState, GameState::Selected);
    Step();
    EXPECT_EQ(flight.game->gameState, GameState::Starded);
    const float start = flight.cabinCamera->Object().Position().y;

    silent().ClearRecord();
    const std::vector<float> began = FlyToTheEnd(flight);
    ASSERT_EQ(began.size(), 6u);
    // Phases at a quarter and 0.55 of the twelve-second fall, two seconds after each, at its
    // end, and game over when the crash has sounded for its length (each in the first frame
    // past its time).
    const float expected[] = {3.0f, 5.0f, 6.6f, 8.6f, 12.0f, 12.0f + 3.6f};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(began[i], expected[i], 1.0f / 60.0f + 1e-3f) << "phase " << i + 1;
    EXPECT_LT(flight.cabinCamera->Object().Position().y, 5.0f) << "down from " << start;
    EXPECT_THAT(silent().PlayedClips(),
                IsSupersetOf({std::string(kExplosionSound), std::string(kAirplaneShakeSound),
                              std::string(kPanicScreamSound), std::string(kPanicScreamLoopSound),
                              std::string(kCrashSound)}));

    EXPECT_TRUE(flight.select->endGameContainer->IsShown());
    EXPECT_EQ(flight.scoreLabel->Text(), "You got: 300");
    EXPECT_EQ(Balance(), before + kFlightReward);
    EXPECT_EQ(flight.currencyLabel->Text(), std::to_string(before + kFlightReward));
    EXPECT_FALSE(flight.touchPad->IsShown()) << "the crash took the touch pad away";
    RunFor(2.0);
    EXPECT_EQ(flight.scoreLabel->Alpha(), 1.0f) << "faded in at time scale 0";

    Tap(flight.backButton);
    WaitForScene(kGameScene);
    const FlightContent again = Find<FlightContent>();
    EXPECT_TRUE(again.select->selectContainer->IsShown()) << "back on the carousel";
    EXPECT_FALSE(again.select->controlContainer->IsShown());
    EXPECT_EQ(again.game->gameState, GameState::Select);
    EXPECT_EQ(again.currencyLabel->Text(), std::to_string(before + kFlightReward));

    // What was paid is on disk.
    Reopen();
    EXPECT_EQ(Balance(), before + kFlightReward);
}

TEST_F(FlightSceneTest, TheCarouselPicksTheAirlinerAndItsLivery) {
    const FlightContent flight = Enter();
    EXPECT_FALSE(Init::I);
    ASSERT_EQ(flight.select->selectItems.size(), 3u);
    Tap(flight.leftArrow);
    EXPECT_TRUE(flight.select->selectItems[2]->IsShown());
    Tap(flight.flyButton);
    EXPECT_TRUE(flight.select->controlContainer->IsShown());
    Tap(flight.gyroscopeButton);
    EXPECT_EQ(flight.game->gameItemIndex, 2);
    EXPECT_EQ(flight.game->currentGameItem->SharedMaterial(0)->mainTexture->Name(),
              kAirlinerTextures[2]);
    EXPECT_TRUE(flight.select->gameContainer->IsShown());
    EXPECT_TRUE(flight.cabinCamera->IsActiveAndEnabled());
}

// The carousel is shown with the game's clock stopped; its glints rise all the same, in real
// time, where the showroom's camera sees them.
TEST_F(FlightSceneTest, TheCarouselsSparklesMoveWhileTheClockIsStopped) {
    const FlightContent flight = Enter();
    ASSERT_TRUE(flight.select->selectContainer->IsShown());
    ASSERT_EQ(FrameTime::Scale(), 0.0f);
    const ParticleEmitter& sparkles = *flight.showroomSparkles;
    RunFor(2.0);
    ASSERT_GT(sparkles.ParticleCount(), 10u);
    const ParticleEmitter::Particle first = sparkles.Particles().front();
    RunFor(0.5);
    const ParticleEmitter::Particle later = sparkles.Particles().front();
    EXPECT_NEAR(later.age - first.age, 0.5f, 0.02f);
    EXPECT_GT(later.position.y - first.position.y, 0.5f) << "they rise";
    size_t inView = 0;
    for (const ParticleEmitter::Particle& p : sparkles.Particles()) {
        const Vector3 at = flight.showroomCamera->WorldToViewportPoint(p.position);
        if (at.z > 0.0f && at.x > 0.0f && at.x < 1.0f && at.y > 0.0f && at.y < 1.0f) ++inView;
    }
    EXPECT_GT(inView, sparkles.ParticleCount() / 2) << "the carousel shows them";

    // Boarding hides the showroom with them.
    Tap(flight.flyButton);
    Tap(flight.touchButton);
    Step();
    EXPECT_FALSE(sparkles.IsActiveAndEnabled());
}

TEST_F(FlightSceneTest, InTheViewerTheFlightTakesOffAfterTheLookAtTheStartTarget) {
    const FlightContent flight = Enter();
    Tap(flight.flyButton);
    // The phone turned away: the gaze misses the start target.
    phone().SetAttitude(Quaternion::AngleAxis(70.0f, Vector3::Forward()) * kUpright);
    Tap(flight.cardboardButton);
    EXPECT_TRUE(flight.viewer->IsActiveAndEnabled());
    EXPECT_FALSE(flight.head->Find<ViewFrameEffect>()->IsEnabled());
    EXPECT_TRUE(flight.startTarget->IsShown());
    RunFor(4.0);
    EXPECT_EQ(flight.game->gameState, GameState::Selected);
    EXPECT_FALSE(flight.gaze->Target());

    // Looking at it: the head turns, the gaze finds the target and the target hears of it
    // within three frames; then two seconds of look, and the frame after.
    phone().SetAttitude(kUpright);
    Step();
    Step();
    Step();
    ASSERT_TRUE(flight.gaze->Target() == flight.startTarget);
    ASSERT_TRUE(flight.game->isLook);
    RunFor(1.5);
    // A glance away starts the count again.
    phone().SetAttitude(Quaternion::AngleAxis(70.0f, Vector3::Forward()) * kUpright);
    RunFor(0.1);
    EXPECT_FALSE(flight.game->isLook);
    phone().SetAttitude(kUpright);
    RunFor(0.1);
    ASSERT_TRUE(flight.game->isLook);
    RunFor(1.9);
    EXPECT_EQ(flight.game->gameState, GameState::Selected);
    RunFor(0.2);
    EXPECT_EQ(flight.game->gameState, GameState::Starded);
    EXPECT_FALSE(flight.startTarget->IsShown()) << "the viewer's canvas made way";
    EXPECT_TRUE(flight.controls->cardboardMoveButton->IsShown());

    const int32_t before = Balance();
    FlyToTheEnd(flight);
    EXPECT_EQ(Balance(), before + kFlightReward);
    EXPECT_TRUE(flight.select->endGameContainer->IsShown());
    Step();
    EXPECT_FALSE(flight.viewer->IsActiveAndEnabled()) << "out of the viewer for the panel";
}

TEST_F(FlightSceneTest, InGyroscopeModeTheViewFollowsThePhoneAndTheAirliner) {
    const FlightContent flight = Enter();
    Tap(flight.flyButton);
    Tap(flight.gyroscopeButton);
    RunFor(1.0);
    const Vector3 ahead = flight.head->Forward();
    phone().SetAttitude(Quaternion::AngleAxis(60.0f, Vector3::Forward()) * kUpright);
    RunFor(1.0);
    const Vector3 turned = flight.head->Forward();
    // Turned about 60 degrees to the left of the airliner's heading.
    EXPECT_NEAR(Vector3::Angle(ahead, turned), 60.0f, 3.0f);
    EXPECT_LT(Vector3::Cross(ahead, turned).y, 0.0f) << "to the left";
}

TEST_F(FlightSceneTest, InTouchModeThePadLooksAround) {
    const FlightContent flight = Enter();
    Tap(flight.flyButton);
    Tap(flight.touchButton);
    const Vector3 ahead = flight.head->Forward();
    ScreenPointer::Current().MoveTo(flight.touchPad->Position() + Vector3(150.0f, 0.0f, 0.0f));
    runtime().Press(*flight.touchPad, true);
    RunFor(0.5);
    EXPECT_EQ(InputAxes::Current().Axis(InputAxes::kHorizontal), 1.0f);
    runtime().Press(*flight.touchPad, false);
    Step();
    EXPECT_GT(Vector3::Angle(ahead, flight.head->Forward()), 30.0f);
    EXPECT_GT(Vector3::Cross(ahead, flight.head->Forward()).y, 0.0f) << "to the right";
}

// A fixed seed and a scripted session: the carousel's second airliner flown by touch to game
// over. The hash folds the camera's world pose at the start of every phase and at the end (the
// camera shakes draw from the seeded random service), the flight clock at each phase and the
// balance. A change of any of them changes the hash.
TEST_F(FlightSceneTest, TheScriptedSessionEndsInTheGoldenState) {
    Random::Current().Seed(20260101u);
    const FlightContent flight = Enter();
    Tap(flight.rightArrow);
    Tap(flight.flyButton);
    Tap(flight.touchButton);

    StateHash hash;
    auto mixPose = [&] {
        const Vector3 at = flight.head->Position();
        const Quaternion facing = flight.head->Rotation();
        hash.Mix(&at, sizeof at);
        hash.Mix(&facing, sizeof facing);
    };
    for (int frame = 0; frame < 60 * 40 && flight.game->gameState != GameState::Ended; ++frame) {
        const int32_t phase = flight.game->gamePhase;
        Step();
        if (flight.game->gamePhase != phase) {
            hash.Mix(&flight.game->gameTime, sizeof flight.game->gameTime);
            mixPose();
        }
    }
    ASSERT_EQ(flight.game->gameState, GameState::Ended);
    hash.Mix(&flight.game->gameTime, sizeof flight.game->gameTime);
    mixPose();
    const int32_t balance = Balance();
    hash.Mix(&balance, sizeof balance);
    EXPECT_EQ(balance, kFlightReward);
    EXPECT_EQ(hash.Value(), 14679003397148901104ull) << "golden value";
}

}  // namespace
}  // namespace silkline::testing

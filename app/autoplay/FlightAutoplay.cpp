/*
 * Drives two flights by tapping the controls a player would, and reports how each one goes.
 * PlayFlight leads from the hub to the game scene, hands each boarded flight to Fly until game
 * over, and calls WaitForScene after each tap that loads a scene. The flight's content is looked
 * up again after a load, because the earlier one belongs to the scene that was left. Time limits
 * count unscaled time, so they still run out while the time scale is 0. A step that cannot go on
 * returns early and leaves the later ones undone.
 */
#include "app/autoplay/FlightAutoplay.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/autoplay/JourneyAutoplay.h"
#include "app/autoplay/SoundTally.h"
#include "game/economy/RewardedVideoController.h"
#include "game/presentation/Init.h"
#include "platform/core/FrameTime.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "scenes/GameScene.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

namespace {

// Bounds, so that a scene that never gets there cannot hang the run.
constexpr double kMaxSceneChangeSeconds = 30.0;
// Counted from boarding in real time, so the search for the start target in the cardboard flight
// uses up part of it.
constexpr double kMaxFlightSeconds = 60.0;
constexpr double kLookAwaySeconds = 1.0;

// A quarter turn about the right axis; the scripted phone's look-away attitude is this one with 60
// degrees more about the forward axis.
const Quaternion kUpright = Quaternion::AngleAxis(90.0f, Vector3::Right());

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

bool WaitForScene(AutoplayDriver& driver, const char* name) {
    Runtime& runtime = driver.GetRuntime();
    const double since = FrameTime::UnscaledElapsed();
    // The reload after a flight asks for the scene that is already current, so there only
    // IsLoadingScene keeps this loop waiting.
    while (runtime.IsLoadingScene() || runtime.CurrentSceneName() != name) {
        if (FrameTime::UnscaledElapsed() - since > kMaxSceneChangeSeconds) {
            driver.Say("Flight: still not in \"" + std::string(name) + "\" after " +
                       Seconds(kMaxSceneChangeSeconds));
            return false;
        }
        driver.Frames(1);
    }
    // The new scene's components start in the frame after it was built.
    driver.Frames(1);
    return true;
}

int32_t Balance() {
    RewardedVideoController* economy = RewardedVideoController::Instance.Get();
    return economy ? economy->currency : 0;
}

// Accepts indexes 0 to 2; PlayFlight passes -1 when no Init instance exists, which gives the
// fallback text.
const char* AirlinerName(int32_t index) {
    return index >= 0 && index < 3 ? kAirlinerNames[index] : "an unknown airliner";
}

// From the tap that boarded until game over: the take-off, each phase with its sounds, the
// reward. Returns whether the flight ended.
bool Fly(AutoplayDriver& driver, const FlightContent& flight, const std::string& label,
         double boarded) {
    DD_Game& game = *flight.game;
    auto since = [boarded] { return Seconds(FrameTime::UnscaledElapsed() - boarded); };
    bool airborne = false;
    SoundTally before = SoundTally::Now();
    while (game.gameState != GameState::Ended) {
        if (FrameTime::UnscaledElapsed() - boarded > kMaxFlightSeconds) {
            driver.Say(label + ": still in the air after " + since());
            return false;
        }
        // Read before the frame runs, so a phase change within that frame shows as a difference
        // afterwards.
        const int32_t phase = game.gamePhase;
        driver.Frames(1);
        if (!airborne && game.gameState == GameState::Starded) {
            airborne = true;
            driver.Say(label + ": takes off " + since() + " after boarding");
        }
        // The end is tested as well as the phase, so the last stretch and its sounds are reported
        // even if the phase number stays the same.
        if (game.gamePhase != phase || game.gameState == GameState::Ended) {
            // One snapshot closes this stretch and opens the next, so a sound counts in just one
            // line.
            const SoundTally now = SoundTally::Now();
            const std::string what = game.gameState == GameState::Ended
                                         ? "game over"
                                         : "phase " + std::to_string(game.gamePhase);
            driver.Say(label + ": " + what + " at " + Seconds(game.gameTime) +
                       " of flight, sounds: " + now.Since(before));
            before = now;
        }
    }
    // The panel fades in while the game stands still.
    driver.RunFor(1.5);
    driver.Say(label + ": \"" + (flight.scoreLabel ? flight.scoreLabel->Text() : "") +
               "\" on the game-over panel");
    return true;
}

}  // namespace

void PlayFlight(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    std::optional<LevelSelectionContent> hub = SceneContent<LevelSelectionContent>::Find(runtime);
    if (!hub || !hub->play3DButton || !hub->selection) {
        driver.Say("Flight: no level selection to start from");
        return;
    }
    // A locked level would ask for its video first.
    ShowAnUnlockedLevel(driver, *hub);
    const int32_t chosen = hub->selection->ItemIndex();
    driver.Say("Flight: Play in 3D from the hub with index " + std::to_string(chosen));
    FrameTime::SetScale(0.0f);
    driver.Tap(*hub->play3DButton);
    if (!WaitForScene(driver, kGameScene)) return;

    std::optional<FlightContent> flight = SceneContent<FlightContent>::Find(runtime);
    if (!flight || !flight->touchButton || !flight->game) {
        driver.Say("Flight: not in this scene");
        return;
    }
    const int32_t startBalance = Balance();
    driver.Say("Flight (touch): boards the " +
               std::string(AirlinerName(Init::I ? Init::I->index : -1)) + ", balance " +
               std::to_string(startBalance));
    driver.Tap(*flight->touchButton);
    if (!Fly(driver, *flight, "Flight (touch)", FrameTime::UnscaledElapsed())) return;
    const int32_t firstBalance = Balance();
    driver.Say("Flight (touch): balance " + std::to_string(firstBalance));

    driver.Tap(*flight->backButton);
    if (!WaitForScene(driver, kGameScene)) return;
    flight = SceneContent<FlightContent>::Find(runtime);
    if (!flight || !flight->rightArrow || !flight->flyButton || !flight->cardboardButton) return;
    driver.Tap(*flight->rightArrow);
    driver.Tap(*flight->flyButton);
    // Null when the current gyroscope is not a scripted one; no attitude is set then, and the
    // flight depends on the device's own sensor.
    ScriptedGyroscope* phone = Gyroscope::Current().Scripted();
    // Set before the tap that boards, so the flight begins with the phone turned off the target.
    if (phone) phone->SetAttitude(Quaternion::AngleAxis(60.0f, Vector3::Forward()) * kUpright);
    driver.Say("Flight (cardboard): boards the " +
               std::string(AirlinerName(flight->select->itemIndex)) + " from the carousel");
    driver.Tap(*flight->cardboardButton);
    const double boarded = FrameTime::UnscaledElapsed();
    if (phone) {
        driver.Say("Flight (cardboard): the phone looks away from the start target");
        driver.RunFor(kLookAwaySeconds);
        phone->SetAttitude(kUpright);
        // The five seconds count from boarding, so the look-away already uses part of them.
        while (!flight->game->isLook && FrameTime::UnscaledElapsed() - boarded < 5.0)
            driver.Frames(1);
        driver.Say("Flight (cardboard): looking at the start target " +
                   Seconds(FrameTime::UnscaledElapsed() - boarded) + " after boarding");
    } else {
        driver.Say("Flight (cardboard): the device's own gyroscope has to find the target");
    }
    // Takes the boarding time from before the look-away, so the reported take-off time includes
    // finding the target.
    if (!Fly(driver, *flight, "Flight (cardboard)", boarded)) return;
    const int32_t secondBalance = Balance();
    // With 100 after the first flight and 250 now, the line reads 250 = 100 kept + 150.
    driver.Say("Flight (cardboard): balance " + std::to_string(secondBalance) + " = " +
               std::to_string(firstBalance) + " kept + " +
               std::to_string(secondBalance - firstBalance));

    driver.Tap(*flight->backButton);
    if (!WaitForScene(driver, kGameScene)) return;
    flight = SceneContent<FlightContent>::Find(runtime);
    if (!flight || !flight->carouselHubButton) return;
    driver.Tap(*flight->carouselHubButton);
    if (!WaitForScene(driver, kPortraitSceneName)) return;
    driver.Say("Flight: back in \"" + runtime.CurrentSceneName() + "\"");
}

}  // namespace silkline

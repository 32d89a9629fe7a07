/*
 * Runs the flight as a state machine driven from OnFrame. GameInitialization fills the phase times
 * and sets Select, Open shows the item and sets Selected for the countdown, and while the state is
 * Starded the phase clock steps gamePhase and fires the effects of each phase, until GameOver sets
 * Ended and pays the reward. GameInitialization must come before Open, since it would otherwise
 * put the state back to Select and halt the countdown. The time scale goes along: 0 from the
 * start, 1 from Open, 0 again at the end.
 */
#include "game/minigames/flight/DD_Game.h"

#include <string>

#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/flight/DD_Select.h"
#include "game/presentation/Init.h"
#include "game/presentation/LoadingScreen.h"
#include "game/presentation/SceneNames.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/screen/DeviceScreen.h"

namespace silkline {

namespace {

constexpr size_t kPhaseEntries = 6;

void SetShown(const Ref<SceneObject>& object, bool shown, const char* field) {
    if (object) {
        object->SetShown(shown);
    } else {
        Log::Warning(std::string("The flight has no ") + field + " to " +
                     (shown ? "show" : "hide"));
    }
}

SoundPlayer* Sounds() {
    SoundPlayer* player = SoundPlayer::Instance.Get();
    if (!player) Log::Warning("The flight has no sound player: its sounds stay silent");
    return player;
}

}  // namespace

void DD_Game::OnCreated() {
    Instance = Ref<DD_Game>(this);
    DeviceScreen::Current().SetSleepTimeout(DeviceScreen::kNeverSleep);
}

void DD_Game::OnStarted() {
    FrameTime::SetScale(0.0f);
}

void DD_Game::OnFrame() {
    switch (gameState) {
        case GameState::Starded:
            CheckGamePhase();
            break;
        case GameState::Selected:
            // Once the count has run out, looking away no longer restarts it, because this test
            // fails from then on.
            if (timeLeftToStart > 0.0f) {
                // The look must last without a break: looking away starts the count again.
                if (isLook) {
                    timeLeftToStart -= FrameTime::Delta();
                } else {
                    timeLeftToStart = timeToStart;
                }
            } else {
                StartGame();
            }
            break;
        default:
            break;
    }
}

void DD_Game::startGame() {
    SetShown(Select, false, "Select");
    SetShown(Game, true, "Game");
    Init* carrier = Init::I.Get();
    if (!carrier) {
        Log::Warning("The flight was started without the selection's carrier: it opens item 0");
        Open(0);
        return;
    }
    Open(carrier->index);
    // Destroyed only after its index has been read.
    GetRuntime().Destroy(carrier->Object());
}

// A bad index or a missing drawable costs only the picture: the state, countdown and time scale
// are set in every case.
void DD_Game::Open(int32_t index) {
    gameItemIndex = index;
    if (index < 0 || static_cast<size_t>(index) >= gameItems.size()) {
        Log::Warning("The flight has no item " + std::to_string(index) + " among its " +
                     std::to_string(gameItems.size()) + ": its picture stays as it is");
    } else if (!currentGameItem) {
        Log::Warning("The flight has no currentGameItem to show item " + std::to_string(index));
    } else {
        currentGameItem->OwnMaterial(0).mainTexture = gameItems[static_cast<size_t>(index)];
    }
    gameState = GameState::Selected;
    // Outside the cardboard viewer the count starts at 0, so OnFrame treats it as over on its
    // first pass.
    timeLeftToStart = ControlMode() == TypeOfManagementControl::Cardboard ? timeToStart : 0.0f;
    FrameTime::SetScale(1.0f);
}

void DD_Game::StartGame() {
    if (ControlMode() != TypeOfManagementControl::Cardboard) return;
    // Cardboard mode implies a manager, since ControlMode reports None without one; the
    // dereference relies on that.
    ManagementControl& manager = *ManagementControl::Instance;
    SetShown(manager.cardboardCanvas, false, "cardboardCanvas");
    SetShown(manager.cardboardMoveButton, true, "cardboardMoveButton");
}

void DD_Game::EnebleTimer() {
    isLook = true;
}

void DD_Game::DisableTimer() {
    isLook = false;
}

void DD_Game::GameInitialization() {
    // Six entries are written whatever the designer gave: a shorter array grows first.
    if (timeNewPhase.size() < kPhaseEntries) timeNewPhase.resize(kPhaseEntries, 0.0f);
    const float crash = crashSound ? static_cast<float>(crashSound->Length()) : 0.0f;
    if (!verticalTweenPos) {
        Log::Warning("The flight has no vertical tween: its phases keep the designer's times");
    } else {
        const float duration = verticalTweenPos->Duration();
        const auto& keys = verticalTweenPos->curve.Keys();
        // The first key is not read, but keys[2] needs three to exist. With fewer, entries 4 and 5
        // are still set below, as they depend only on the duration and the crash sound.
        if (keys.size() < 3) {
            Log::Warning("The flight's vertical tween has " + std::to_string(keys.size()) +
                         " curve keys, not the three its phases are read from: the explosions "
                         "keep the designer's times");
        } else {
            // Key times are shares of the tween's duration. Keys at 0.25 and 0.5, a duration of 40
            // and a crash sound of 5 seconds give phase times 10, 12, 20, 22, 40 and 45.
            const float k1 = keys[1].time;
            const float k2 = keys[2].time;
            timeNewPhase[0] = k1 * duration;
            timeNewPhase[1] = k1 * duration + 2.0f;
            timeNewPhase[2] = k2 * duration;
            timeNewPhase[3] = k2 * duration + 2.0f;
        }
        timeNewPhase[4] = duration;
        // The last phase lasts as long as the crash sound it plays, so the panel comes up when the
        // sound is over; without a clip it has no length.
        timeNewPhase[5] = duration + crash;
    }
    gameState = GameState::Select;
}

// Entry n is the time at which phase n ends and n + 1 begins. With a first entry of 10, phase 0
// lasts until gameTime passes 10, then phase 1 starts with the first explosion. At most one phase
// begins per frame, so after a long frame the clock catches up over the next ones and no phase's
// effects are skipped.
void DD_Game::CheckGamePhase() {
    gameTime += FrameTime::Delta();
    if (timeNewPhase.empty()) {
        Log::Warning("The flight has no phase times: it ends at once");
        GameOver();
        return;
    }
    const auto last = static_cast<int32_t>(timeNewPhase.size()) - 1;
    // Keeps the index inside the array even if gamePhase, a public field, stands beyond the last
    // entry.
    const auto phase = static_cast<size_t>(gamePhase < last ? gamePhase : last);
    if (gameTime > timeNewPhase[phase]) {
        if (gamePhase >= last) {
            GameOver();
        } else {
            ++gamePhase;
            PhaseEffects();
        }
    }
}

void DD_Game::PhaseEffects() {
    SoundPlayer* sounds = Sounds();
    // A pointer to a set shakes with that set; nullptr falls back on the camera shake's own
    // shakeProperties. Either way the new shake replaces the one still running from the phase
    // before.
    auto shake = [this](const std::shared_ptr<CameraShake::Properties>* properties) {
        if (!cameraShake) {
            Log::Warning("The flight has no camera shake");
        } else if (properties) {
            cameraShake->StartShake(*properties);
        } else {
            cameraShake->StartShake();
        }
    };
    switch (gamePhase) {
        case 1:
            SetShown(effects1, true, "effects1");
            shake(&shakePorperties1);
            if (sounds) {
                sounds->PlaySound(explosionSound);
                sounds->StopLoopSound("");
                sounds->PlayLoopSound(airplaneShakeSound, 0.0f, "");
            }
            break;
        case 2:
            shake(nullptr);
            if (sounds) {
                sounds->PlaySound(panicScreamSound);
                sounds->PlayLoopSound(panicScreamLoopSound, 0.0f, "panicScream");
            }
            break;
        case 3:
            SetShown(effects2, true, "effects2");
            shake(&shakePorperties2);
            if (sounds) sounds->PlaySound(explosionSound);
            break;
        case 4:
            shake(nullptr);
            if (sounds) sounds->PlaySound(panicScreamSound);
            break;
        case 5:
            // Touch mode likewise implies that the manager exists.
            if (ControlMode() == TypeOfManagementControl::Touch)
                SetShown(ManagementControl::Instance->touchCanvas, false, "touchCanvas");
            SetShown(lastPhaseBlackBackground, true, "lastPhaseBlackBackground");
            if (sounds) {
                sounds->PlaySound(crashSound);
                sounds->StopLoopSound("");
                // The name must match the one the scream loop was started under in phase 2.
                sounds->StopLoopSound("panicScream");
            }
            break;
        // Reached when timeNewPhase has more than six entries: the phases past 5 add time but have
        // no effects.
        default:
            break;
    }
}

void DD_Game::GameOver() {
    // Leaving Starded keeps OnFrame from checking the phases again, so the clock ends the flight
    // and pays the reward once.
    gameState = GameState::Ended;
    if (ControlMode() == TypeOfManagementControl::Cardboard)
        ManagementControl::Instance->LoadNone();
    if (SoundPlayer* sounds = Sounds()) sounds->StopLoopSound("");
    if (DD_Select* select = DD_Select::Instance.Get()) {
        select->ShowGameOver();
    } else {
        Log::Warning("The flight has no selection screen to show its game-over panel on");
    }
    FrameTime::SetScale(0.0f);
    AddScore(baseReward);
}

void DD_Game::AddScore(int32_t value) {
    if (RewardedVideoController* economy = RewardedVideoController::Instance.Get()) {
        economy->AddCurrency(value, -1);
    } else {
        Log::Warning("The flight has no economy controller: its reward of " +
                     std::to_string(value) + " is not paid");
    }
    if (scoreLabel) scoreLabel->SetText("You got: " + std::to_string(value));
}

void DD_Game::BackToSelect() {
    // A second press while the scene reloads would queue a second reload behind the first.
    if (reloading_ && IsRoutineRunning(reloading_)) return;
    if (ManagementControl* manager = ManagementControl::Instance.Get()) {
        manager->LoadNone();
        SetShown(manager->touchCanvas, false, "touchCanvas");
    }
    reloading_ = StartRoutine(LoadNewLevel(kLandscapeSceneName));
}

// The name is taken by value because the routine can outlive the caller's temporary string.
Routine DD_Game::LoadNewLevel(std::string levelName) {
    // The load is requested before the loading screen is looked up, so without a screen only the
    // label and the wait are left out.
    auto load = GetRuntime().LoadSceneAsync(levelName);
    LoadingScreen* screen = LoadingScreen::Instance.Get();
    if (!screen) co_return;
    StartRoutine(screen->LabelUpdate());
    // Waiting here keeps this routine running while the scene loads, which is what BackToSelect
    // tests to turn away a second press.
    co_await WaitForLoad(load);
}

// A missing manager reads as None, so callers that find Cardboard or Touch may use
// ManagementControl::Instance without another check.
TypeOfManagementControl DD_Game::ControlMode() const {
    ManagementControl* manager = ManagementControl::Instance.Get();
    return manager ? manager->typeManagementControl : TypeOfManagementControl::None;
}

}  // namespace silkline

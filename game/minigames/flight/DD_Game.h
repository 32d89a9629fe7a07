#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/controls/TypeOfManagementControl.h"
#include "game/minigames/camerashake/CameraShake.h"
#include "game/minigames/flight/GameState.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/render/Drawable.h"
#include "platform/render/TextureImage.h"
#include "platform/ui/Label.h"
#include "platform/ui/PositionTween.h"

namespace silkline {

// The disaster flight: a ride in timed phases (explosions with camera shakes, screams, a crash)
// that ends on the game-over panel and pays a fixed reward. It opens the chosen item, counts the
// start down (in the cardboard viewer, while the player looks at the start target), runs the
// phase clock and its effects, and reloads the scene to go back to the selection.
//
// What takes the flight off (the state becoming Starded) and what prepares its phase times
// (GameInitialization) is the scene's wiring: StartGame only marks the end of the countdown.
class DD_Game : public Component {
public:
    static inline Static<Ref<DD_Game>> Instance;

    // ---- designer
    Ref<SceneObject> Select;
    Ref<SceneObject> Game;
    // Its material's main texture shows the chosen item.
    Ref<Drawable> currentGameItem;
    std::vector<Ref<TextureImage>> gameItems;
    // Seconds of flight at which the phases begin; GameInitialization writes entries 0 to 5.
    std::vector<float> timeNewPhase;
    // The flight's climb and fall; its curve's keys and duration set the phase times.
    Ref<PositionTween> verticalTweenPos;
    Ref<SceneObject> effects1;
    Ref<SceneObject> effects2;
    Ref<CameraShake> cameraShake;
    std::shared_ptr<CameraShake::Properties> shakePorperties1;
    std::shared_ptr<CameraShake::Properties> shakePorperties2;
    Ref<AudioClip> airplaneShakeSound;
    Ref<AudioClip> panicScreamSound;
    Ref<AudioClip> panicScreamLoopSound;
    Ref<AudioClip> explosionSound;
    Ref<AudioClip> crashSound;
    Ref<SceneObject> lastPhaseBlackBackground;
    int32_t baseReward = 0;
    Ref<Label> scoreLabel;
    // Seconds the player must look at the start target in the cardboard viewer.
    float timeToStart = 0.0f;

    // ---- run time
    GameState gameState = GameState::Pause;
    int32_t gameItemIndex = 0;
    int32_t gamePhase = 0;
    float gameTime = 0.0f;
    bool isLook = false;

private:
    float timeLeftToStart = 0.0f;

public:
    // Entered from the level selection screen: opens the item the carrier brought.
    void startGame();
    void Open(int32_t index);
    // The end of the start countdown: in the cardboard viewer the viewer's canvas gives way to
    // its move control. Runs every frame while the countdown stays over.
    void StartGame();
    // Bound to the start target: the player's gaze entering and leaving it.
    void EnebleTimer();
    void DisableTimer();
    // Prepares the phase times from the tween and the crash sound. Called by the scene's wiring
    // before an item is opened.
    void GameInitialization();
    void PhaseEffects();
    void GameOver();
    void AddScore(int32_t value);
    void BackToSelect();

    // Read-only view of the countdown, for the scene's wiring and tests.
    float TimeLeftToStart() const { return timeLeftToStart; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    void CheckGamePhase();
    Routine LoadNewLevel(std::string levelName);
    TypeOfManagementControl ControlMode() const;

    RoutineHandle reloading_;
};

}  // namespace silkline

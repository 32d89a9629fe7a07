#pragma once

#include <vector>

#include "game/controls/GyroController.h"
#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/camerashake/CameraShake.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/flight/DD_Select.h"
#include "game/minigames/flight/FlightLaunch.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/Label.h"
#include "platform/viewer/GazeInputSystem.h"
#include "platform/viewer/StereoViewer.h"

namespace silkline {

class Runtime;

// The flight's sounds, as the resource folder "Sounds" has them.
inline constexpr const char* kExplosionSound = "Explosion";
inline constexpr const char* kCrashSound = "Crash";
inline constexpr const char* kAirplaneShakeSound = "AirplaneShakeLoop";
inline constexpr const char* kPanicScreamSound = "PanicScream";
inline constexpr const char* kPanicScreamLoopSound = "PanicScreamLoop";

// The three airliners of the carousel, by texture: each is its own livery.
inline constexpr const char* kAirlinerTextures[] = {"flight_livery_skyliner",
                                                    "flight_livery_sunset", "flight_livery_night"};
inline constexpr const char* kAirlinerNames[] = {"Skyliner", "Sunset Express", "Night Owl"};

// The designer's numbers: the climb and fall take twelve seconds, the explosions come at a
// quarter and at a little over half of it, the reward is 300, and in the viewer the player
// looks at the start target for two seconds.
inline constexpr float kFlightSeconds = 12.0f;
inline constexpr int32_t kFlightReward = 300;
inline constexpr float kLookToStartSeconds = 2.0f;

// What the flight part of "game" is made of, for the autoplay and tests; the latest build's is
// SceneContent<FlightContent>::Find(runtime). The controls are the objects a player taps or
// looks at.
struct FlightContent {
    Ref<DD_Game> game;
    Ref<DD_Select> select;
    Ref<ManagementControl> controls;
    Ref<FlightLaunch> launch;
    Ref<RewardedVideoController> economy;
    Ref<CameraShake> shake;

    // The selection: the carousel's arrows, the button that opens the control choice, and the
    // way back to the hub.
    Ref<SceneObject> leftArrow;
    Ref<SceneObject> rightArrow;
    Ref<SceneObject> flyButton;
    Ref<SceneObject> carouselHubButton;
    // The control choice, and its way back to the hub for a player who came from there.
    Ref<SceneObject> hubButton;
    Ref<SceneObject> touchButton;
    Ref<SceneObject> gyroscopeButton;
    Ref<SceneObject> cardboardButton;
    // In the viewer: what the player looks at to take off.
    Ref<SceneObject> startTarget;
    // Game over: back to the selection (the scene reloads).
    Ref<SceneObject> backButton;
    Ref<Label> scoreLabel;
    Ref<Label> currencyLabel;

    // The player's view in the cabin, and the viewer's pieces on it.
    Ref<SceneObject> head;
    Ref<ViewCamera> cabinCamera;
    Ref<ViewCamera> showroomCamera;
    Ref<GyroController> gyroscopeCamera;
    Ref<StereoViewer> viewer;
    Ref<GazeInputSystem> gaze;
    Ref<SceneObject> touchPad;
    std::vector<Ref<SceneObject>> airliners;
    // The carousel's glints, kept moving by real time.
    Ref<ParticleEmitter> showroomSparkles;
};

// Builds the flight into the scene being built: the showroom with the carousel, the control
// choice, the airliner with its cabin, the explosions, the panels, and the economy controller
// that pays the reward.
FlightContent BuildFlightContent(Runtime& runtime);

}  // namespace silkline

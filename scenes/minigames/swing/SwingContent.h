#pragma once

#include <vector>

#include "game/controls/GyroController.h"
#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/swing/Spider.h"
#include "game/minigames/swing/SpiderNet.h"
#include "game/minigames/swing/SwingLauncher.h"
#include "game/presentation/SuitDresser.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/Label.h"
#include "platform/ui/PositionTween.h"
#include "platform/viewer/GazeInputSystem.h"
#include "platform/viewer/StereoViewer.h"
#include "platform/walker/FirstPersonWalker.h"
#include "platform/walker/LookDragArea.h"
#include "scenes/minigames/swing/SwingCity.h"

namespace silkline {

class Runtime;

// The swing's sounds, as the resource folder "Sounds" has them.
inline constexpr const char* kWebSwingSound = "WebSwing";
inline constexpr const char* kBanditCaughtSound = "BanditCaught";

// The designer's numbers: the web reaches 80 m, a pull takes 0.9 s of game time.
inline constexpr float kWebReach = 80.0f;
inline constexpr float kPullSeconds = 0.9f;

// What the web swing part of "game" is made of, for the autoplay and tests; the latest build's
// is SceneContent<SwingContent>::Find(runtime). The controls are what a player taps, presses,
// drags or looks at.
struct SwingContent {
    Ref<SwingLauncher> launcher;
    // The way in, on each of the flight's screens: the carousel, the control choice (where a
    // player from the hub arrives) and game over.
    Ref<SceneObject> carouselEntry;
    Ref<SceneObject> controlChoiceEntry;
    Ref<SceneObject> gameOverEntry;
    // How the player will look around.
    Ref<SceneObject> modePanel;
    Ref<SceneObject> touchButton;
    Ref<SceneObject> gyroscopeButton;
    Ref<SceneObject> cardboardButton;

    // In the swing: the touch pad that walks, the area that turns the view by dragging, the
    // fire button (touch and gyroscope), and in the viewer the reticle that fires where the
    // player looks and the move button below the view.
    Ref<SceneObject> touchPad;
    Ref<SceneObject> lookArea;
    Ref<SceneObject> fireButton;
    Ref<SceneObject> viewerFire;
    Ref<SceneObject> viewerMove;
    // The viewer's way back to the flight, beside the move button.
    Ref<SceneObject> viewerBack;
    Ref<GazeInputSystem> gaze;
    // Back to the flight's screens (the scene reloads): from the swing, and from its mode
    // choice for a player who would rather not swing after all.
    Ref<SceneObject> backButton;
    Ref<SceneObject> modeBackButton;
    Ref<Label> balanceLabel;

    Ref<ManagementControl> controls;
    Ref<SceneObject> player;
    Ref<SceneObject> head;
    Ref<ViewCamera> camera;
    Ref<GyroController> gyroscopeCamera;
    Ref<StereoViewer> viewer;
    Ref<FirstPersonWalker> walker;
    Ref<Spider> spider;
    Ref<PositionTween> pull;
    Ref<SpiderNet> web;
    Ref<SceneObject> hand;
    // Dresses the hand and the web in the suit worn on the hub.
    Ref<SuitDresser> suit;

    SwingCity city;
};

// What the swing takes from the part of the scene it joins (in "game", the flight's): the economy
// that pays for its bandits, the screens that get a way into the swing, and what the swing hides
// while it runs. An empty screen gets no way in.
struct SwingHost {
    Ref<RewardedVideoController> economy;
    Ref<SceneObject> carousel;
    Ref<SceneObject> controlChoice;
    Ref<SceneObject> gameOver;
    std::vector<Ref<SceneObject>> hidden;
};

// Builds the swing into the scene being built, after the part that hosts it, whose screens get
// the way in: the city (hidden until the player goes there), the player, the swing's own
// controls and its control-mode manager, which takes over from the host's when the city is
// first shown.
SwingContent BuildSwingContent(Runtime& runtime, const SwingHost& host);

}  // namespace silkline

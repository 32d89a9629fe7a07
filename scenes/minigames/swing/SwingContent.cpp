#include "scenes/minigames/swing/SwingContent.h"

#include <string>

#include "game/controls/CustomInputTracking.h"
#include "game/controls/HelpRotation.h"
#include "game/controls/WalkerControlsForMode.h"
#include "game/presentation/LoadLevelOnClickAsync.h"
#include "game/presentation/SceneNames.h"
#include "game/world/SkyTint.h"
#include "platform/animation/PoseStateMachine.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchInputSystem.h"
#include "platform/input/TouchPad.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/TwoPointLine.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyframeCurve.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/TouchArea.h"
#include "platform/viewer/ViewFrameEffect.h"
#include "scenes/controls/ControlModeButtons.h"
#include "scenes/shared/PlayerHand.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shared/SceneMeshes.h"
#include "scenes/shared/SceneSounds.h"
#include "scenes/shared/SceneUi.h"

namespace silkline {

namespace {

const Colour kSky{0.58f, 0.72f, 0.9f, 1.0f};

// The player starts at the south end of the road x = 0, looking north up it.
const Vector3 kStart{0.0f, 0.92f, -104.0f};

// ---- the screen UI

// The way in, on one of the flight's screens: in the same place on each, the bottom left
// corner, which none of them uses (the balance has the top right, the way back the top left, and
// the banner the bottom's middle).
SceneObject& Entry(Runtime& runtime, const Ref<SceneObject>& panel, SwingLauncher& launcher) {
    SceneObject& entry = Control(runtime, "Web swing", *panel, {-620.0f, -400.0f, 0.0f}, 150.0f,
                                 150.0f, "swing_entry");
    Text(runtime, "Name", entry, {0.0f, -105.0f, 0.0f}, "Web swing", 36.0f);
    entry.Find<Button>()->onClick.Subscribe(&launcher, &SwingLauncher::Open);
    return entry;
}

// The player: a walking capsule with the spider, the pull along the web, the head with the
// camera and the pieces each control mode switches, the hand that fires.
struct Rig {
    Ref<SceneObject> player;
    Ref<SceneObject> head;
    Ref<SceneObject> hand;
    Ref<SceneObject> webStart;
    Ref<SceneObject> viewerControls;
    Ref<SceneObject> viewerHud;
    Ref<SceneObject> viewerBack;
    Ref<SuitDresser> suit;
};

Rig BuildPlayer(Runtime& runtime, SceneObject& parent, SwingContent& content) {
    Rig rig;
    SceneObject& player = runtime.CreateObject("Player", &parent);
    player.SetTag("Player");
    player.SetLocalPosition(kStart);
    rig.player = player;
    CapsuleVolume& capsule = player.Add<CapsuleVolume>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    player.Add<SimulatedBody>().kinematic = true;
    // The spider steps before the walker: a shot pulls from where the player stood, and the
    // walker's own move in that step already obeys what the shot set.
    Spider& spider = player.Add<Spider>();
    FirstPersonWalker& walker = player.Add<FirstPersonWalker>();
    walker.walkSpeed = 5.0f;
    walker.runSpeed = 8.0f;
    walker.controls = &WalkerControlsForMode;
    PositionTween& pull = player.Add<PositionTween>();
    pull.duration = kPullSeconds;
    pull.ignoreTimeScale = false;
    pull.playOnEnable = false;
    pull.SetEnabled(false);
    // Away briskly, easing in at the end.
    pull.curve = KeyframeCurve({{0.0f, 0.0f, 1.6f, 1.6f}, {1.0f, 1.0f, 0.4f, 0.4f}});
    pull.onFinished.Subscribe(&spider, &Spider::EndTween);
    content.spider = spider;
    content.walker = walker;
    content.pull = pull;

    SceneObject& head = runtime.CreateObject("Head", &player);
    head.SetLocalPosition({0.0f, 0.7f, 0.0f});
    rig.head = head;
    walker.view = head;
    ViewCamera& eyes = head.Add<ViewCamera>();
    eyes.fieldOfView = 70.0f;
    eyes.nearPlane = 0.05f;
    eyes.farPlane = 600.0f;
    eyes.background = kSky;
    head.Add<SkyTint>().clearSky = kSky;
    content.camera = eyes;
    GyroController& gyro = head.Add<GyroController>();
    gyro.SetEnabled(false);  // until its mode switches it on
    gyro.takeParentRotation = true;
    gyro.debug = false;
    content.gyroscopeCamera = gyro;
    head.Add<CustomInputTracking>();
    head.Add<CustomInputTracking>();
    head.Add<ViewFrameEffect>();
    StereoViewer& viewer = head.Add<StereoViewer>();
    viewer.SetEnabled(false);
    content.viewer = viewer;
    content.head = head;

    // The hand with the web-shooter, low on the right, in the suit worn on the hub; the web
    // starts at its nozzle.
    const PlayerHand worn = BuildPlayerHand(runtime, head, {0.24f, -0.24f, 0.5f});
    SceneObject& hand = *worn.hand;
    PoseStateMachine& recoil = hand.Add<PoseStateMachine>();
    recoil.states = {{"Ready", {}, 0.12f, 0.0f, ""},
                     {"Recoil",
                      {{"", {0.0f, 0.02f, -0.06f}, {-18.0f, 0.0f, 0.0f}, Vector3::One()}},
                      0.05f,
                      0.08f,
                      "Ready"}};
    recoil.transitions = {{"Fire", "", "Recoil"}};
    SceneObject& nozzle = *worn.nozzle;
    rig.hand = hand;
    rig.webStart = nozzle;
    rig.suit = worn.suit;
    content.hand = hand;
    content.suit = worn.suit;
    spider.NetSound = LoadSceneSound("Swing", kWebSwingSound);
    spider.Bandit = LoadSceneSound("Swing", kBanditCaughtSound);
    spider.MaxDistance = kWebReach;
    spider.From = nozzle;
    spider.anim = recoil;

    // The viewer's controls: the reticle straight ahead fires; below the view, held level and
    // turning with the head's heading only, so that looking down reaches them, the move button
    // walks while it is pressed, and further down the way back leads back to the flight (the
    // screen's own is out of the gaze's reach). Both sit on the view's middle line: the head
    // cannot turn towards anything off it, which turns along.
    SceneObject& viewerControls = runtime.CreateObject("Viewer controls", &head);
    viewerControls.Hide();
    rig.viewerControls = viewerControls;
    SceneObject& reticle = GazeControl(runtime, "Fire reticle", viewerControls, {0.0f, 0.0f, 3.0f},
                                       0.3f, 0.3f, "swing_crosshair");
    reticle.Add<Button>();
    content.viewerFire = reticle;
    SceneObject& hud = runtime.CreateObject("Viewer HUD", &player);
    hud.SetLocalPosition(head.LocalPosition());
    HelpRotation& level = hud.Add<HelpRotation>();
    level.target = head;
    level.direction = {0.0f, 1.0f, 0.0f};
    rig.viewerHud = hud;
    SceneObject& move =
        GazeControl(runtime, "Move button", hud, {0.0f, -0.9f, 2.0f}, 0.4f, 0.2f, "swing_move");
    move.Add<PointerEvents>();
    move.Hide();
    content.viewerMove = move;
    SceneObject& back =
        GazeControl(runtime, "Back", hud, {0.0f, -1.45f, 1.75f}, 0.3f, 0.3f, "button_back");
    back.Add<LoadLevelOnClickAsync>().levelName = kLandscapeSceneName;
    back.Hide();
    rig.viewerBack = back;
    content.viewerBack = back;
    return rig;
}

}  // namespace

SwingContent BuildSwingContent(Runtime& runtime, const SwingHost& host) {
    SwingContent content;
    SceneObject& root = runtime.CreateObject("Web swing");
    SwingLauncher& launcher = runtime.CreateObject("Swing launcher", &root).Add<SwingLauncher>();
    content.launcher = launcher;

    // ---- the world, hidden until the player goes there
    SceneObject& world = runtime.CreateObject("Swing world", &root);
    world.Hide();
    content.city = BuildSwingCity(runtime, world);
    Rig rig = BuildPlayer(runtime, world, content);
    content.player = rig.player;

    // The web object waits out of sight until the first shot; after that it stays where the
    // web last struck.
    SceneObject& web = runtime.CreateObject("Web", &world);
    web.SetLocalPosition({0.0f, -20.0f, 0.0f});
    TwoPointLine& line = web.Add<TwoPointLine>();
    line.width = 0.035f;
    line.colour = Colour(0.95f, 0.97f, 1.0f, 1.0f);
    line.SetSharedMaterial(Material(Colour::White()));
    line.OwnMaterial(0).lit = false;
    line.SetShown(false);
    MeshDrawable& ball = Mesh(runtime, "Web ball", web, MeshGeometry::Sphere(0.12f, 12, 8),
                              {0.0f, 0.0f, 0.0f}, Material({0.95f, 0.96f, 1.0f}));
    // The web in the suit's colour; the hand shows with the world, before any web is shot.
    rig.suit->webLines = {Ref<TwoPointLine>(line)};
    rig.suit->webMeshes = {Ref<MeshDrawable>(ball)};
    SpiderNet& net = web.Add<SpiderNet>();
    net.Hand = rig.hand;
    content.spider->Net = net;
    content.web = net;

    // ---- the screen: the mode choice, the swing's HUD, and the touch controls
    SceneObject& ui = LandscapeCanvas(runtime, "Swing UI", 2);
    ui.Hide();
    SceneObject& modePanel = runtime.CreateObject("Swing mode panel", &ui);
    Picture(runtime, "Shade", modePanel, {0.0f, 0.0f, 0.0f}, 2400.0f, 1400.0f, "",
            Colour(0.04f, 0.05f, 0.09f, 0.78f));
    Text(runtime, "Question", modePanel, {0.0f, 330.0f, 0.0f}, "How will you swing?", 64.0f);
    const ControlModeButtons modes = BuildControlModeButtons(runtime, modePanel);
    OnClick(*modes.touch).Subscribe(&launcher, &SwingLauncher::ChooseTouch);
    OnClick(*modes.gyroscope).Subscribe(&launcher, &SwingLauncher::ChooseGyroscope);
    OnClick(*modes.cardboard).Subscribe(&launcher, &SwingLauncher::ChooseCardboard);
    content.touchButton = modes.touch;
    content.gyroscopeButton = modes.gyroscope;
    content.cardboardButton = modes.cardboard;
    Label& notSupported = BuildNoGyroscopeNote(runtime, modePanel);
    content.modePanel = modePanel;
    // Where the flight's screens keep their way back: the swing's own sits there too, but only
    // once a mode is chosen.
    SceneObject& modeBack = Control(runtime, "Back to the flight", modePanel,
                                    {-860.0f, 440.0f, 0.0f}, 120.0f, 120.0f, "button_back");
    modeBack.Add<LoadLevelOnClickAsync>().levelName = kLandscapeSceneName;
    content.modeBackButton = modeBack;

    SceneObject& hud = runtime.CreateObject("Swing HUD", &ui);
    Picture(runtime, "Crosshair", hud, {0.0f, 0.0f, 0.0f}, 110.0f, 110.0f, "swing_crosshair");
    SceneObject& balance = runtime.CreateObject("Balance", &hud);
    balance.SetLocalPosition({760.0f, 470.0f, 0.0f});
    Picture(runtime, "Coin", balance, {-110.0f, 0.0f, 0.0f}, 64.0f, 64.0f, "coin");
    Label& amount = Text(runtime, "Amount", balance, {20.0f, 0.0f, 0.0f}, "0", 48.0f);
    content.balanceLabel = amount;
    SceneObject& back = Control(runtime, "Back to the flight", hud, {-860.0f, 440.0f, 0.0f}, 120.0f,
                                120.0f, "button_back");
    back.Add<LoadLevelOnClickAsync>().levelName = kLandscapeSceneName;
    content.backButton = back;

    SceneObject& touchCanvas = LandscapeCanvas(runtime, "Swing touch canvas", 1);
    touchCanvas.Hide();
    // Dragging anywhere but on the pad and the fire button turns the view.
    SceneObject& look = runtime.CreateObject("Look area", &touchCanvas);
    TouchArea& lookArea = look.Add<TouchArea>();
    lookArea.width = 1920.0f;
    lookArea.height = 1080.0f;
    LookDragArea& drag = look.Add<LookDragArea>();
    content.walker->lookArea = drag;
    content.lookArea = look;
    TouchPad& touchPad = TouchPadControl(runtime, touchCanvas);
    content.touchPad = touchPad.Object();
    SceneObject& fire = Control(runtime, "Fire", touchCanvas, {720.0f, -300.0f, 0.0f}, 260.0f,
                                260.0f, "swing_fire");
    fire.Find<Button>()->onClick.Subscribe(content.spider.Get(), &Spider::Fire);
    content.fireButton = fire;
    // At the top's middle, where the flight gives its hint too: the bottom's middle belongs to
    // the hand and the banner.
    Text(runtime, "Hint", touchCanvas, {0.0f, 470.0f, 0.0f},
         "Drag to look, the pad to walk, the web to swing", 32.0f, Colour(1.0f, 1.0f, 1.0f, 0.7f));

    // ---- the swing's control modes: its own manager, made when the world is first shown, so
    // that until then the flight's is the scene's
    SceneObject& touchEvents = runtime.CreateObject("Swing touch events", &world);
    touchEvents.Add<TouchInputSystem>();
    // Both event systems start on, as the flight's do: touch mode hides the gaze's, the
    // viewer's mode the touch one.
    SceneObject& gazeEvents = runtime.CreateObject("Swing gaze events", &world);
    GazeInputSystem& gaze = gazeEvents.Add<GazeInputSystem>();
    gaze.eyes = content.camera;
    gaze.canvases = {rig.viewerControls, rig.viewerHud};
    gaze.maxDistance = 5.0f;
    content.gaze = gaze;

    SceneObject& controlsObject = runtime.CreateObject("Swing control modes", &world);
    ManagementControl& manager = controlsObject.Add<ManagementControl>();
    SceneObject& head = *rig.head;
    auto trackers = head.FindAll<CustomInputTracking>();
    manager.notSupported = notSupported.Object();
    manager.eventSystemTouch = touchEvents;
    manager.touchCanvas = touchCanvas;
    manager.touchScript = touchPad;
    manager.gyroScript = content.gyroscopeCamera;
    manager.gyroscopeInputTrackers = Ref<CustomInputTracking>(trackers[0]);
    manager.frameEffect = Ref<ViewFrameEffect>(head.Find<ViewFrameEffect>());
    manager.eventSystemCardboard = gazeEvents;
    manager.cardboardCanvas = rig.viewerControls;
    manager.cardboardMoveButton = content.viewerMove;
    manager.cardboardInputTrackers = Ref<CustomInputTracking>(trackers[1]);
    manager.helpRotator = Ref<HelpRotation>(rig.viewerHud->Find<HelpRotation>());
    content.controls = manager;
    content.viewerFire->Find<Button>()->onClick.Subscribe(&manager,
                                                          &ManagementControl::CardBoardFire);
    PointerEvents& moveEvents = *content.viewerMove->Find<PointerEvents>();
    moveEvents.onDown.Subscribe(&manager, &ManagementControl::CardboardMove);
    moveEvents.onUp.Subscribe(&manager, &ManagementControl::CardboardStop);

    // ---- the way in from the host's screens, and what the swing takes over from it
    launcher.manager = manager;
    launcher.viewer = content.viewer;
    launcher.viewerBack = rig.viewerBack;
    launcher.city = world;
    launcher.ui = ui;
    launcher.modePanel = modePanel;
    launcher.hud = hud;
    launcher.economy = host.economy;
    launcher.balanceLabel = amount;
    if (host.carousel) content.carouselEntry = Entry(runtime, host.carousel, launcher);
    if (host.controlChoice)
        content.controlChoiceEntry = Entry(runtime, host.controlChoice, launcher);
    if (host.gameOver) content.gameOverEntry = Entry(runtime, host.gameOver, launcher);
    launcher.flightParts = host.hidden;

    root.Add<SceneContent<SwingContent>>().content = content;
    return content;
}

}  // namespace silkline

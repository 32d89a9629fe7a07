/*
 * Builds the whole airliner minigame as one object tree and wires it up. It makes two separate
 * places, a showroom with three models and a flight with ground, clouds and a cabin, then the
 * screen panels, and finally the controllers that hold Refs to all of these. Control passes from
 * the carousel (DD_Select) to the question about looking around (FlightControlChoice), to the
 * flight (DD_Game) and back through the game over panel. Parts are created before the controllers
 * that refer to them, and some creation orders also decide which component runs first in a frame.
 */
#include "scenes/minigames/flight/FlightContent.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "game/controls/CustomInputTracking.h"
#include "game/controls/HelpRotation.h"
#include "game/controls/TouchLook.h"
#include "game/minigames/flight/AirlinerCruise.h"
#include "game/minigames/flight/FlightControlChoice.h"
#include "game/minigames/flight/Turntable.h"
#include "game/presentation/LoadLevelOnClickAsync.h"
#include "game/presentation/ParticleNoTimeScale.h"
#include "game/presentation/SceneNames.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchInputSystem.h"
#include "platform/input/TouchPad.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/ParticleDrawable.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SceneFog.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyframeCurve.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/Sprite.h"
#include "platform/viewer/ViewFrameEffect.h"
#include "scenes/controls/ControlModeButtons.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shared/SceneMeshes.h"
#include "scenes/shared/SceneSounds.h"
#include "scenes/shared/SceneUi.h"

namespace silkline {

namespace {

// Used for both the fog and the cabin camera's background, so that distant ground and clouds fade
// into the same colour as the empty sky. Change it in one place for both.
const Colour kSky{0.47f, 0.69f, 0.92f, 1.0f};
const Colour kInk{0.08f, 0.09f, 0.14f, 1.0f};

// ---- the 3D parts

// An airliner as the showroom shows it: a fuselage in the livery, wings, a tail and engines.
SceneObject& AirlinerModel(Runtime& runtime, SceneObject& parent, int index) {
    // The index picks a name and a texture from two parallel tables and must be valid in both. The
    // object's name is not just a label: the carousel later prints it under the model.
    SceneObject& model = runtime.CreateObject(kAirlinerNames[index], &parent);
    model.Hide();
    // One livery material serves the fuselage, nose and tail cone, so the three always match.
    auto livery = Material(Colour::White(), kAirlinerTextures[index]);
    auto metal = Material({0.78f, 0.8f, 0.84f});
    MeshDrawable& body = Mesh(runtime, "Fuselage", model, MeshGeometry::Cylinder(1.2f, 14.0f, 32),
                              {0.0f, 0.0f, 0.0f}, livery);
    // A cylinder stands along y, so it is tipped by 90 degrees to lie along z. Its half length of
    // 7 and radius of 1.2 match the spheres at z = 7 and z = -7, which round off its two
    // open-looking ends.
    body.Object().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    Mesh(runtime, "Nose", model, MeshGeometry::Sphere(1.2f), {0.0f, 0.0f, 7.0f}, livery);
    Mesh(runtime, "Tail cone", model, MeshGeometry::Sphere(1.2f), {0.0f, 0.0f, -7.0f}, livery);
    Mesh(runtime, "Wings", model, MeshGeometry::Box({17.0f, 0.25f, 3.0f}), {0.0f, -0.5f, 0.5f},
         metal);
    Mesh(runtime, "Fin", model, MeshGeometry::Box({0.25f, 3.2f, 2.4f}), {0.0f, 2.2f, -6.2f}, metal);
    Mesh(runtime, "Stabiliser", model, MeshGeometry::Box({6.0f, 0.2f, 1.6f}), {0.0f, 0.3f, -6.4f},
         metal);
    for (float side : {-4.5f, 4.5f}) {
        MeshDrawable& engine =
            Mesh(runtime, "Engine", model, MeshGeometry::Cylinder(0.55f, 2.2f, 20),
                 {side, -1.2f, 1.3f}, Material({0.55f, 0.57f, 0.62f}));
        engine.Object().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    }
    return model;
}

// A blast on a wing: a burst of fire and a trail of smoke, played when its object is shown.
void Explosion(Runtime& runtime, SceneObject& effect) {
    // A single burst of 120 particles plus 40 per second for one second gives about 160 in all.
    // The last are born near 1.0 s and live 1.1 s, so the fire is gone after roughly 2.1 s.
    SceneObject& fireObject = runtime.CreateObject("Fire", &effect);
    ParticleEmitter& fire = fireObject.Add<ParticleEmitter>();
    fire.looping = false;
    fire.duration = 1.0f;
    fire.emissionRate = 40.0f;
    fire.bursts = {{0.0f, 120}};
    fire.lifetime = 1.1f;
    fire.startSpeed = 7.0f;
    fire.startSize = 2.6f;
    fire.endSize = 6.0f;
    fire.shape = ParticleEmitter::Shape::Sphere;
    fire.startColour = Colour(1.0f, 0.75f, 0.35f, 1.0f);
    // A fixed seed makes the blast look the same in every run. Both wings use this function and
    // hence the same seeds.
    fire.randomSeed = 7u;
    ParticleDrawable& fireLook = fireObject.Add<ParticleDrawable>();
    fireLook.SetSharedMaterial(Material(Colour::White(), "flight_fire"));
    // Additive and unlit: overlapping flames brighten each other and ignore the scene's light. The
    // material is set first, since these changes have to land on that one.
    fireLook.OwnMaterial(0).blend = SurfaceMaterial::Blend::Additive;
    fireLook.OwnMaterial(0).lit = false;

    SceneObject& smokeObject = runtime.CreateObject("Smoke", &effect);
    // With 30 particles per second living 3.5 s each, the trail settles at about 105 particles at
    // once.
    ParticleEmitter& smoke = smokeObject.Add<ParticleEmitter>();
    smoke.emissionRate = 30.0f;
    smoke.lifetime = 3.5f;
    smoke.startSpeed = 3.0f;
    smoke.startSize = 2.0f;
    smoke.endSize = 10.0f;
    smoke.coneAngle = 20.0f;
    smoke.startColour = Colour(0.35f, 0.33f, 0.32f, 0.8f);
    smoke.randomSeed = 11u;
    // Trails behind the airliner (which flies along +z).
    smokeObject.SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    ParticleDrawable& smokeLook = smokeObject.Add<ParticleDrawable>();
    smokeLook.SetSharedMaterial(Material(Colour::White(), "flight_smoke"));
    // Smoke has to darken what lies behind it, which additive blending cannot do, so it is blended
    // by its alpha instead.
    smokeLook.OwnMaterial(0).blend = SurfaceMaterial::Blend::Transparent;
    smokeLook.sortingOrder = -1;
}

// Glints rising slowly around the turntable, as under a showroom's lights. The carousel is shown
// with the game's clock stopped, so they move in real time.
ParticleEmitter& ShowroomSparkles(Runtime& runtime, SceneObject& showroom) {
    SceneObject& object = runtime.CreateObject("Showroom sparkles", &showroom);
    // The hangar floor is 0.4 thick around y = -2.6, so its top is at -2.4 and the glints start
    // 0.2 above it. Their radius of 11 stays within the floor's 16.
    object.SetLocalPosition({0.0f, -2.2f, 0.0f});
    object.SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // up
    ParticleEmitter& sparkles = object.Add<ParticleEmitter>();
    sparkles.emissionRate = 14.0f;
    sparkles.lifetime = 4.0f;
    sparkles.startSpeed = 1.4f;
    sparkles.coneAngle = 12.0f;
    sparkles.shapeRadius = 11.0f;
    sparkles.startSize = 0.6f;
    sparkles.endSize = 0.25f;
    sparkles.startColour = Colour(1.0f, 0.88f, 0.55f, 1.0f);
    // In and out softly, rather than popping at birth and death.
    sparkles.colourOverLifetime = ColourGradient({{0.0f, Colour(1.0f, 1.0f, 1.0f, 0.0f)},
                                                  {0.2f, Colour::White()},
                                                  {0.7f, Colour::White()},
                                                  {1.0f, Colour(1.0f, 1.0f, 1.0f, 0.0f)}});
    sparkles.randomSeed = 5u;
    ParticleDrawable& look = object.Add<ParticleDrawable>();
    look.SetSharedMaterial(Material(Colour::White(), "particle_spark"));
    look.OwnMaterial(0).blend = SurfaceMaterial::Blend::Additive;
    look.OwnMaterial(0).lit = false;
    look.OwnMaterial(0).fogged = false;
    object.Add<ParticleNoTimeScale>();
    return sparkles;
}

// Clouds along the route, placed by a fixed little generator so that every run flies through
// the same sky (the game's random service stays for the shakes).
void Clouds(Runtime& runtime, SceneObject& parent) {
    // The starting value fixes the whole sky. Each cloud takes six numbers from the generator: one
    // for its side, three for its place, one for its size and one for its turn. Adding or removing
    // a draw shifts all the clouds after it.
    uint32_t state = 0x2545f491u;
    auto next = [&state] {
        // Unsigned arithmetic wraps at 32 bits by definition, and the generator relies on that.
        // The top 24 bits are kept because the low ones repeat quickly, and a float holds 24 bits
        // exactly, so the result runs from 0 to just under 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // One material is shared by all the clouds, so its blend and lighting are set once, before the
    // loop.
    auto look = Material(Colour::White(), "flight_cloud");
    look->blend = SurfaceMaterial::Blend::Transparent;
    look->lit = false;
    for (int i = 0; i < 36; ++i) {
        // Cloud centres end up 30 to 290 units to either side of the route, 120 to 380 high and
        // from z = -200 to 1300. The heights reach from well below the cabin's starting height of
        // 260 up to its cruise limit of 380.
        const float side = next() < 0.5f ? -1.0f : 1.0f;
        const Vector3 at(side * (30.0f + 260.0f * next()), 120.0f + 260.0f * next(),
                         -200.0f + 1500.0f * next());
        const float size = 60.0f + 90.0f * next();
        MeshDrawable& cloud =
            Mesh(runtime, "Cloud", parent, MeshGeometry::Quad(size, size * 0.5f), at, look);
        // The turn lies between 160 and 200 degrees, up to 20 either way from a half turn, so that
        // the flat quads do not all stand parallel.
        cloud.Object().SetLocalRotation(
            Quaternion::Euler(0.0f, 180.0f + 40.0f * (next() - 0.5f), 0.0f));
    }
}

// What BuildCabin hands on for wiring. The objects are nested: the airliner holds the cabin, and
// the cabin holds the wings, both blasts and the seat with the head. Whatever moves the cabin
// therefore carries the player's view and the effects along.
struct Cabin {
    Ref<SceneObject> airliner;
    Ref<SceneObject> cabin;
    Ref<SceneObject> head;
    Ref<MeshDrawable> bulkhead;
    Ref<SceneObject> effects1;
    Ref<SceneObject> effects2;
};

// The airliner the player rides in: the cabin around the seat, with windows on both sides onto
// the wings, the bulkhead ahead in the chosen livery, and the two engines that catch fire.
Cabin BuildCabin(Runtime& runtime, SceneObject& game) {
    Cabin built;
    SceneObject& airliner = runtime.CreateObject("Airliner", &game);
    built.airliner = airliner;
    SceneObject& cabin = runtime.CreateObject("Cabin", &airliner);
    built.cabin = cabin;

    auto panel = Material({0.86f, 0.86f, 0.84f});
    auto carpet = Material({0.26f, 0.28f, 0.42f});
    auto seat = Material({0.2f, 0.32f, 0.62f});
    auto wing = Material({0.74f, 0.76f, 0.8f});
    // The floor and ceiling are 14 long around z = 2, so the cabin runs from z = -5 to 9. The
    // walls use the same length and centre and have to change with them.
    Mesh(runtime, "Floor", cabin, MeshGeometry::Box({3.6f, 0.1f, 14.0f}), {0.0f, -1.2f, 2.0f},
         carpet);
    Mesh(runtime, "Ceiling", cabin, MeshGeometry::Box({3.6f, 0.1f, 14.0f}), {0.0f, 1.15f, 2.0f},
         panel);
    // Big windows on both sides, so that the wings and their engines are in view from the seat.
    for (float side : {-1.8f, 1.8f}) {
        // The lower wall covers y from -1.2 to -0.45 and the upper one from 0.5 to 1.15. The
        // opening between them is 0.95 high, which is exactly the height of the pillars, centred
        // at 0.025.
        Mesh(runtime, "Wall below the windows", cabin, MeshGeometry::Box({0.1f, 0.75f, 14.0f}),
             {side, -0.825f, 2.0f}, panel);
        Mesh(runtime, "Wall above the windows", cabin, MeshGeometry::Box({0.1f, 0.65f, 14.0f}),
             {side, 0.825f, 2.0f}, panel);
        // Steps of 1.1 from -4.5 give 12 pillars, the last at 7.6, since the next would fall at
        // 8.7 and past the limit. The limit stands clear of both values, so rounding in the float
        // sum cannot add or drop a pillar. With pillars 0.32 wide, each window is 0.78 across.
        for (float z = -4.5f; z <= 8.6f; z += 1.1f) {
            Mesh(runtime, "Window pillar", cabin, MeshGeometry::Box({0.12f, 0.95f, 0.32f}),
                 {side, 0.025f, z}, panel);
        }
        // The side value serves as sign and as scale: 1.8 * 5.2 puts the wing's centre at 9.36,
        // and with a span of 16 its root is at 1.36, tucked under the floor's edge at 1.8.
        // Changing the cabin's width moves the wings and engines too.
        Mesh(runtime, "Wing", cabin, MeshGeometry::Box({16.0f, 0.3f, 3.4f}),
             {side * 5.2f, -1.4f, 2.4f}, wing);
        MeshDrawable& engine =
            Mesh(runtime, "Engine", cabin, MeshGeometry::Cylinder(0.9f, 3.0f, 24),
                 {side * 4.6f, -2.0f, 3.2f}, Material({0.5f, 0.52f, 0.58f}));
        engine.Object().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    }
    // Seat backs ahead, low enough to see over from the window seat.
    for (float z = 1.0f; z < 4.0f; z += 1.0f) {
        for (float x : {-1.1f, -0.55f, 0.55f, 1.1f}) {
            Mesh(runtime, "Seat back", cabin, MeshGeometry::Box({0.5f, 0.9f, 0.15f}),
                 {x, -0.75f, z}, seat);
        }
    }
    // It gets a material of its own, because the game controller receives this drawable together
    // with the list of liveries. A material shared with the walls would tie their look to it.
    built.bulkhead = Mesh(runtime, "Bulkhead", cabin, MeshGeometry::Box({3.6f, 2.4f, 0.12f}),
                          {0.0f, -0.05f, 4.6f}, Material(Colour::White()));

    // Each effect object is hidden before its emitters are added, so that the blast does not go
    // off while the scene is being built.
    SceneObject& effects1 = runtime.CreateObject("Explosion left", &cabin);
    effects1.SetLocalPosition({-4.6f, -1.6f, 4.8f});
    effects1.Hide();
    Explosion(runtime, effects1);
    built.effects1 = effects1;
    SceneObject& effects2 = runtime.CreateObject("Explosion right", &cabin);
    effects2.SetLocalPosition({4.6f, -1.6f, 4.8f});
    effects2.Hide();
    Explosion(runtime, effects2);
    built.effects2 = effects2;

    // The player's window seat on the left: the rig at rest under it is what the camera shake
    // moves.
    SceneObject& seatObject = runtime.CreateObject("Seat", &cabin);
    seatObject.SetLocalPosition({-0.95f, 0.0f, 0.0f});
    // Turned a little to the window, as a passenger sits to watch the wing.
    seatObject.SetLocalRotation(Quaternion::Euler(0.0f, -30.0f, 0.0f));
    // Three nested objects keep three movements apart: the seat holds the fixed place and turn,
    // the rig takes the shake, and the head takes the player's looking around. On a single object
    // the shake and the look would overwrite each other.
    SceneObject& rig = runtime.CreateObject("Camera rig", &seatObject);
    SceneObject& head = runtime.CreateObject("Head", &rig);
    built.head = head;
    return built;
}

}  // namespace

FlightContent BuildFlightContent(Runtime& runtime) {
    FlightContent content;
    // The fog belongs to the current scene as a whole, so it is changed in place here, and
    // materials that should escape it have to opt out themselves, as the showroom's glints do.
    SceneFog& fog = SceneFog::Current();
    fog.colour = kSky;
    fog.density = 0.0011f;

    SceneObject& root = runtime.CreateObject("Flight");

    // ---- economy and sound
    SceneObject& economyObject = runtime.CreateObject("Economy", &root);
    // The label for the balance does not exist yet; it is attached further down, once the screen
    // UI has been built.
    RewardedVideoController& economy = economyObject.Add<RewardedVideoController>();
    economy.noLockItems = true;
    content.economy = economy;

    SceneObject& soundObject = runtime.CreateObject("Sound player", &root);
    SoundPlayer& player = soundObject.Add<SoundPlayer>();
    // Not spatial, so its loudness does not depend on which camera is in use or how far away it
    // is. The one source is both the player's loop source and the sole entry in its list.
    AudioSource& loop = runtime.CreateObject("Loop sound", &soundObject).Add<AudioSource>();
    loop.SetSpatial(false);
    player.loopSoundSource = loop;
    player.sources = {Ref<AudioSource>(loop)};

    // ---- the showroom (the selection's part of the scene) and the flight's part
    SceneObject& showroom = runtime.CreateObject("Showroom", &root);
    // Far behind the flight: the ground reaches back only to z = -2300 (6000 long around 700), so
    // neither it nor the clouds come near the showroom.
    showroom.SetPosition({0.0f, 0.0f, -3000.0f});
    SceneObject& showroomEye = runtime.CreateObject("Showroom camera", &showroom);
    showroomEye.SetLocalPosition({-13.0f, 5.5f, -15.0f});
    // The direction leads from (-13, 5.5, -15) to (0, 0.5, 0), just above the middle of the
    // turntable and about 20 units away. If the camera is moved, this vector has to follow.
    showroomEye.SetLocalRotation(Quaternion::LookRotation(Vector3(13.0f, -5.0f, 15.0f)));
    ViewCamera& showroomCamera = showroomEye.Add<ViewCamera>();
    showroomCamera.background = Colour(0.16f, 0.2f, 0.3f);
    showroomCamera.farPlane = 200.0f;
    content.showroomCamera = showroomCamera;
    Mesh(runtime, "Hangar floor", showroom, MeshGeometry::Cylinder(16.0f, 0.4f, 48),
         {0.0f, -2.6f, 0.0f}, Material({0.3f, 0.33f, 0.4f}));
    SceneObject& turntable = runtime.CreateObject("Turntable", &showroom);
    turntable.Add<Turntable>();
    // The order matters: the position in this list is also the position in the carousel, and the
    // liveries handed to the game controller are read from the same texture table.
    for (int i = 0; i < 3; ++i)
        content.airliners.emplace_back(AirlinerModel(runtime, turntable, i));
    content.showroomSparkles = ShowroomSparkles(runtime, showroom);

    SceneObject& flight = runtime.CreateObject("In flight", &root);
    // Hidden before anything is put into it, so the scene opens on the showroom and the flight's
    // components wait until this part is shown.
    flight.Hide();
    Mesh(runtime, "Ground", flight, MeshGeometry::Plane(6000.0f, 6000.0f, 1), {0.0f, 0.0f, 700.0f},
         Material(Colour::White(), "flight_ground", 30.0f, 30.0f));
    Clouds(runtime, flight);
    Cabin cabin = BuildCabin(runtime, flight);
    cabin.airliner->SetPosition({0.0f, 0.0f, 0.0f});
    // The tween moves the cabin inside the airliner and leaves the airliner object itself alone.
    // Its duration is the whole flight, so the curve's key times are fractions of kFlightSeconds.
    PositionTween& climb = cabin.cabin->Add<PositionTween>();
    // The curve scales the 120 units between the two heights: 0.6 gives 332, 0.5 gives 320, and
    // the final -2.15 gives 260 - 258 = 2, just above the ground at 0. Changing either height
    // moves the point of impact, so the last key has to be worked out again.
    climb.from = {0.0f, 260.0f, 0.0f};
    climb.to = {0.0f, 380.0f, 0.0f};
    climb.duration = kFlightSeconds;
    climb.ignoreTimeScale = false;
    climb.playOnEnable = false;
    // Up to the cruise, a little lower by the second blast, then down into the ground (the
    // last key arrives steep, so the fall speeds up to the end).
    climb.curve = KeyframeCurve({{0.0f, 0.0f, 0.0f, 0.0f},
                                 {0.25f, 0.6f, 0.0f, 0.0f},
                                 {0.55f, 0.5f, 0.0f, 0.0f},
                                 {1.0f, -2.15f, -8.0f, 0.0f}});
    // The tween does not play on enable, so the starting height is set by hand; otherwise the
    // cabin would sit on the ground until the climb begins.
    cabin.cabin->SetLocalPosition(climb.from);

    SceneObject& head = *cabin.head;
    ViewCamera& eyes = head.Add<ViewCamera>();
    eyes.fieldOfView = 70.0f;
    // The cabin's wall is less than one unit from the seat, so the near plane has to be very
    // close, or nearby walls would be cut open.
    eyes.nearPlane = 0.05f;
    eyes.farPlane = 3000.0f;
    eyes.background = kSky;
    content.head = head;
    content.cabinCamera = eyes;
    GyroController& gyro = head.Add<GyroController>();
    gyro.SetEnabled(false);  // until its mode switches it on
    gyro.takeParentRotation = true;
    content.gyroscopeCamera = gyro;
    // Two trackers of the same type on one head: the first goes to the manager for the gyroscope
    // mode, the second for the cardboard mode. Find by type could not tell them apart, hence the
    // separate references.
    CustomInputTracking& gyroTracker = head.Add<CustomInputTracking>();
    CustomInputTracking& cardboardTracker = head.Add<CustomInputTracking>();
    ViewFrameEffect& frame = head.Add<ViewFrameEffect>();
    StereoViewer& viewer = head.Add<StereoViewer>();
    // Off from the start, so the view is a single picture until the viewer is switched on. The
    // control choice and the launch both receive it.
    viewer.SetEnabled(false);
    content.viewer = viewer;
    TouchLook& look = head.Add<TouchLook>();

    // The head's parent is the rig, so the shake goes there and leaves the head's own rotation to
    // the look controls.
    CameraShake& shake = cabin.head->Parent()->Add<CameraShake>();
    shake.shakeProperties =
        std::make_shared<CameraShake::Properties>(0.0f, 0.05f, 0.9f, 1.2f, 0.6f, 0.4f, 0.3f);
    content.shake = shake;

    // ---- the viewer's world-space controls, held level ahead of the player's seat
    SceneObject& hud = runtime.CreateObject("Cardboard HUD", &head);
    HelpRotation& level = hud.Add<HelpRotation>();
    level.target = head;
    SceneObject& cardboardCanvas = runtime.CreateObject("Cardboard canvas", &hud);
    // Only this canvas is hidden, not the HUD around it. The move button hangs directly from the
    // HUD and is hidden separately, so the start target and the button can be shown independently.
    cardboardCanvas.Hide();
    // Nearer than the cabin's wall, which the window seat half faces.
    SceneObject& target = GazeControl(runtime, "Start target", cardboardCanvas, {0.0f, 0.0f, 1.1f},
                                      0.3f, 0.3f, "flight_start_target");
    PointerEvents& gazeOnTarget = target.Add<PointerEvents>();
    content.startTarget = target;
    // The viewer's move control wears the same arrow plate as in the city, so that the one
    // control looks the same wherever the viewer shows it.
    SceneObject& move =
        GazeControl(runtime, "Move button", hud, {0.0f, -0.24f, 0.8f}, 0.2f, 0.1f, "swing_move");
    move.Hide();
    PointerEvents& movePress = move.Add<PointerEvents>();

    // ---- event systems
    SceneObject& touchEvents = runtime.CreateObject("Touch event system", &root);
    touchEvents.Add<TouchInputSystem>();
    // In the airliner's part, after the head: each frame the gaze looks where the head has
    // just turned, not where it was a frame ago.
    SceneObject& gazeEvents = runtime.CreateObject("Gaze event system", &flight);
    GazeInputSystem& gaze = gazeEvents.Add<GazeInputSystem>();
    gaze.eyes = eyes;
    // The gaze is given just the HUD, whose controls lie 0.8 and 1.1 units ahead, well within the
    // distance of 10. The flat screen panels are not on its list.
    gaze.canvases = {Ref<SceneObject>(hud)};
    gaze.maxDistance = 10.0f;
    content.gaze = gaze;

    // ---- the screen UI: selection, control choice, in-flight, game over
    SceneObject& ui = LandscapeCanvas(runtime, "Flight UI", 0);
    // Larger than the canvas so that it also covers wider windows, and created before the panels,
    // which puts it ahead of them among the canvas's children.
    SceneObject& black =
        Picture(runtime, "Black", ui, {0.0f, 0.0f, 0.0f}, 2400.0f, 1400.0f, "", Colour::Black());
    black.Hide();

    SceneObject& selectPanel = runtime.CreateObject("Select panel", &ui);
    Text(runtime, "Title", selectPanel, {0.0f, 440.0f, 0.0f}, "Choose your airliner", 72.0f);
    // The carousel's items are the showroom's airliners, each with its name on a canvas of its
    // own, under the panel's controls: one item shows both.
    std::vector<Ref<SceneObject>> items;
    for (const Ref<SceneObject>& airliner : content.airliners) {
        SceneObject& nameCanvas = LandscapeCanvas(runtime, "Name", -1);
        nameCanvas.SetParent(airliner.Get(), false);
        Text(runtime, "Name", nameCanvas, {0.0f, -300.0f, 0.0f}, airliner->Name(), 60.0f);
        items.push_back(airliner);
    }
    content.leftArrow = Control(runtime, "Previous airliner", selectPanel, {-720.0f, 0.0f, 0.0f},
                                160.0f, 160.0f, "button", "<", 80.0f);
    content.rightArrow = Control(runtime, "Next airliner", selectPanel, {720.0f, 0.0f, 0.0f},
                                 160.0f, 160.0f, "button", ">", 80.0f);
    content.flyButton = Control(runtime, "Fly", selectPanel, {620.0f, -400.0f, 0.0f}, 380.0f,
                                130.0f, "button", "Fly", 60.0f);
    // The way back, where the other screens have theirs: the top left corner.
    SceneObject& hub = Control(runtime, "Back to the hub", selectPanel, {-860.0f, 440.0f, 0.0f},
                               120.0f, 120.0f, "button_back");
    hub.Add<LoadLevelOnClickAsync>().levelName = kPortraitSceneName;
    content.carouselHubButton = hub;

    SceneObject& controlPanel = runtime.CreateObject("Control panel", &ui);
    Picture(runtime, "Shade", controlPanel, {0.0f, 0.0f, 0.0f}, 2400.0f, 1400.0f, "",
            Colour(0.04f, 0.05f, 0.09f, 0.82f));
    Text(runtime, "Question", controlPanel, {0.0f, 330.0f, 0.0f}, "How will you look around?",
         64.0f);
    const ControlModeButtons modes = BuildControlModeButtons(runtime, controlPanel);
    content.touchButton = modes.touch;
    content.gyroscopeButton = modes.gyroscope;
    content.cardboardButton = modes.cardboard;
    SceneObject& leave = Control(runtime, "Back to the hub", controlPanel, {-860.0f, 440.0f, 0.0f},
                                 120.0f, 120.0f, "button_back");
    leave.Add<LoadLevelOnClickAsync>().levelName = kPortraitSceneName;
    content.hubButton = leave;
    Label& notSupported = BuildNoGyroscopeNote(runtime, controlPanel);

    SceneObject& gamePanel = runtime.CreateObject("Game panel", &ui);
    Text(runtime, "Hold on", gamePanel, {0.0f, 470.0f, 0.0f}, "Fasten your seat belt", 40.0f,
         Colour(1.0f, 1.0f, 1.0f, 0.8f));

    SceneObject& endPanel = runtime.CreateObject("Game over panel", &ui);
    Text(runtime, "Game over", endPanel, {0.0f, 200.0f, 0.0f}, "GAME OVER", 110.0f,
         Colour(1.0f, 0.35f, 0.3f));
    Label& score = Text(runtime, "Score", endPanel, {0.0f, 40.0f, 0.0f}, "", 72.0f);
    AlphaTween& fade = score.Object().Add<AlphaTween>();
    fade.from = 0.0f;
    fade.to = 1.0f;
    fade.duration = 1.2f;
    // The tween waits disabled and is handed to the selection screen as its game over label. A
    // disabled tween has not applied its starting value, so the score is made transparent by hand
    // below.
    fade.SetEnabled(false);
    score.SetAlpha(0.0f);
    content.scoreLabel = score;
    content.backButton = Control(runtime, "Back to the selection", endPanel, {0.0f, -260.0f, 0.0f},
                                 420.0f, 130.0f, "button", "Again", 56.0f);

    // Attached to the canvas itself and not to one of the panels, so the balance does not
    // disappear when the panels are switched.
    SceneObject& balance = runtime.CreateObject("Balance", &ui);
    balance.SetLocalPosition({760.0f, 470.0f, 0.0f});
    Picture(runtime, "Coin", balance, {-110.0f, 0.0f, 0.0f}, 64.0f, 64.0f, "coin");
    Label& amount = Text(runtime, "Amount", balance, {20.0f, 0.0f, 0.0f}, "0", 48.0f);
    economy.currencyLabel = amount;
    content.currencyLabel = amount;

    SceneObject& touchCanvas = LandscapeCanvas(runtime, "Touch canvas", 1);
    TouchPad& touchPad = TouchPadControl(runtime, touchCanvas);
    content.touchPad = touchPad.Object();
    Label& hint = Text(runtime, "Hint", touchCanvas, {-700.0f, -110.0f, 0.0f},
                       "Drag to look around", 32.0f, Colour(1.0f, 1.0f, 1.0f, 0.7f));

    // ---- the controllers
    SceneObject& controlsObject = runtime.CreateObject("Control modes", &root);
    // The manager gets the parts of all three modes here: the event system, canvas and pad for
    // touch, the gyroscope with its tracker, and the cardboard's event system, canvas, button,
    // tracker and levelling. A part added to a mode has to be handed over here as well.
    ManagementControl& manager = controlsObject.Add<ManagementControl>();
    manager.notSupported = notSupported.Object();
    manager.eventSystemTouch = touchEvents;
    manager.touchCanvas = touchCanvas;
    manager.touchScript = touchPad;
    manager.gyroScript = gyro;
    manager.gyroscopeInputTrackers = gyroTracker;
    manager.frameEffect = frame;
    manager.eventSystemCardboard = gazeEvents;
    manager.cardboardCanvas = cardboardCanvas;
    manager.cardboardMoveButton = move;
    manager.cardboardInputTrackers = cardboardTracker;
    manager.helpRotator = level;
    content.controls = manager;
    look.manager = manager;
    look.hint = hint.Object();
    // Press and release are separate events, so the move lasts for as long as the button is held.
    movePress.onDown.Subscribe(&manager, &ManagementControl::CardboardMove);
    movePress.onUp.Subscribe(&manager, &ManagementControl::CardboardStop);

    SceneObject& gameObject = runtime.CreateObject("Disaster flight", &root);
    DD_Game& game = gameObject.Add<DD_Game>();
    // The two halves of the scene: the showroom is the selecting side, and the flight, hidden so
    // far, is the playing side.
    game.Select = showroom;
    game.Game = flight;
    game.currentGameItem = cabin.bulkhead;
    // Filled in table order, so entry i is the livery worn by model i in the carousel.
    for (const char* texture : kAirlinerTextures)
        game.gameItems.push_back(TextureLibrary::Current().Find(texture));
    // Round brackets make six zeros. Braces would make a list of two values, 6 and 0.
    game.timeNewPhase = std::vector<float>(6, 0.0f);
    game.verticalTweenPos = climb;
    game.effects1 = cabin.effects1;
    game.effects2 = cabin.effects2;
    game.cameraShake = shake;
    game.shakePorperties1 =
        std::make_shared<CameraShake::Properties>(-60.0f, 0.35f, 5.0f, 2.5f, 0.5f, 0.3f, 0.8f);
    game.shakePorperties2 =
        std::make_shared<CameraShake::Properties>(60.0f, 0.45f, 6.0f, 3.0f, 0.6f, 0.2f, 1.0f);
    // The properties are held by shared pointers, so a value written now is seen by whoever holds
    // the set. The resting set on the last of these lines was assigned when the shake was added;
    // without that the pointer would be empty here.
    game.shakePorperties1->minSpeed = 0.3f;
    game.shakePorperties2->minSpeed = 0.3f;
    shake.shakeProperties->minSpeed = 0.2f;
    game.airplaneShakeSound = LoadSceneSound("Flight", kAirplaneShakeSound);
    game.panicScreamSound = LoadSceneSound("Flight", kPanicScreamSound);
    game.panicScreamLoopSound = LoadSceneSound("Flight", kPanicScreamLoopSound);
    game.explosionSound = LoadSceneSound("Flight", kExplosionSound);
    game.crashSound = LoadSceneSound("Flight", kCrashSound);
    game.lastPhaseBlackBackground = black;
    game.baseReward = kFlightReward;
    game.scoreLabel = score;
    game.timeToStart = kLookToStartSeconds;
    content.game = game;
    // Entering and leaving the target are wired as a pair, so looking away calls DisableTimer and
    // ends what EnebleTimer began.
    gazeOnTarget.onEnter.Subscribe(&game, &DD_Game::EnebleTimer);
    gazeOnTarget.onExit.Subscribe(&game, &DD_Game::DisableTimer);
    content.backButton->Find<Button>()->onClick.Subscribe(&game, &DD_Game::BackToSelect);

    // Sits on the airliner, inside the hidden flight part, so it has nothing to do while the
    // showroom is on show. It is given the cabin as well as the game.
    AirlinerCruise& cruise = cabin.airliner->Add<AirlinerCruise>();
    cruise.game = game;
    cruise.cabin = cabin.cabin;

    SceneObject& selectObject = runtime.CreateObject("Selection", &root);
    DD_Select& select = selectObject.Add<DD_Select>();
    select.selectContainer = selectPanel;
    select.gameContainer = gamePanel;
    select.endGameContainer = endPanel;
    select.controlContainer = controlPanel;
    // The same airliners in the same order as the models and liveries, so one index fits all three
    // lists.
    select.selectItems = items;
    select.gameOverLabel = fade;
    content.select = select;
    // The arrows step through the airliners, while Fly does not start the flight: it leads to the
    // question about controls. The flight itself is reached through the choice wired below.
    content.leftArrow->Find<Button>()->onClick.Subscribe(&select, &DD_Select::SwitchLeft);
    content.rightArrow->Find<Button>()->onClick.Subscribe(&select, &DD_Select::SwitchRight);
    content.flyButton->Find<Button>()->onClick.Subscribe(&select, &DD_Select::ShowSelectControls);

    FlightControlChoice& choice = selectObject.Add<FlightControlChoice>();
    // The choice joins four parts built earlier, the modes, the flight, the selection and the
    // viewer, which is why it comes after all of them.
    choice.manager = manager;
    choice.game = game;
    choice.select = select;
    choice.viewer = viewer;
    content.touchButton->Find<Button>()->onClick.Subscribe(&choice,
                                                           &FlightControlChoice::ChooseTouch);
    content.gyroscopeButton->Find<Button>()->onClick.Subscribe(
        &choice, &FlightControlChoice::ChooseGyroscope);
    content.cardboardButton->Find<Button>()->onClick.Subscribe(
        &choice, &FlightControlChoice::ChooseCardboard);

    // Created after the flight controller and the selection screen: in each frame it sees the
    // countdown as the controller left it, and it starts after the selection has laid out its
    // panels.
    FlightLaunch& launch = runtime.CreateObject("Flight launch", &root).Add<FlightLaunch>();
    launch.game = game;
    launch.select = select;
    launch.viewer = viewer;
    content.launch = launch;
    // A second listener on this button, next to the component that loads the portrait scene, so
    // leaving from the control question also drops the carrier.
    leave.Find<Button>()->onClick.Subscribe(&launch, &FlightLaunch::DropCarrier);

    // Comes last, once every field has been filled, because the stored struct is what other parts
    // of the scene look up.
    root.Add<SceneContent<FlightContent>>().content = content;
    return content;
}

}  // namespace silkline

/*
 * Dresses the web-shooter game for the window in four passes over content that already exists:
 * scenery, camera, spawn points, screen. Levels are matched with scenery and light by their index,
 * wrapped around tables of four, so the scenery pass and the camera pass agree on which look a
 * level has. The camera pass runs before the spawn points because it yields the suit on the
 * player's hand, which the web dressers then share. Empty references are skipped, so an absent
 * level or button loses only its own dressing.
 */
#include "scenes/minigames/webshooter/WebShooterLook.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/webshooter/ChargedGlow.h"
#include "game/minigames/webshooter/LevelCameraRig.h"
#include "game/minigames/webshooter/WebDresser.h"
#include "game/presentation/PressScale.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/ParticleDrawable.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shared/PlayerHand.h"
#include "scenes/shared/SceneMeshes.h"
#include "scenes/shared/SceneUi.h"

namespace silkline {

namespace {

using MaterialPtr = std::shared_ptr<SurfaceMaterial>;

// Drawn in its own colours whatever the light, as what gives light of its own is.
MaterialPtr Unlit(MaterialPtr material) {
    // The flag is set on the very material passed in and the same pointer comes back, so pass a
    // fresh one: a material shared with lit pieces would turn unlit on those too.
    material->lit = false;
    return material;
}

// A piece of scenery: a mesh at a place under `parent`, of a size.
MeshDrawable& Piece(Runtime& runtime, const char* name, SceneObject& parent,
                    std::shared_ptr<const MeshGeometry> mesh, Vector3 at, Vector3 scale,
                    MaterialPtr material) {
    MeshDrawable& drawable = Mesh(runtime, name, parent, std::move(mesh), at, std::move(material));
    // Boxes and the sky's quad are made at their default size and stretched here, so one box mesh
    // can serve every size. Meshes made at their real size, such as planes and cylinders, come
    // with a scale of one.
    drawable.Object().SetLocalScale(scale);
    return drawable;
}

// A building: a box with a facade whose windows keep their size, whatever the building's: the
// facade picture (four windows across, eight up) repeats once every 12 by 24 metres.
void Building(Runtime& runtime, SceneObject& parent, Vector3 base, Vector3 size,
              const MaterialPtr& facade, const MaterialPtr& roof) {
    static const auto box = MeshGeometry::Box();
    // The base is the middle of the building's foot, while the box is placed by its centre, hence
    // the lift by half the height.
    MeshDrawable& body = Piece(runtime, "Building", parent, box,
                               base + Vector3(0.0f, size.y * 0.5f, 0.0f), size, facade);
    // The facade is shared along the street but the tiling depends on this building's size, so it
    // is set through the body's own material and not on the facade passed in.
    SurfaceMaterial& own = body.OwnMaterial(0);
    // Sizes are rounded to whole windows so that none is cut at an edge: a quarter of a repeat is
    // one window across, an eighth is one row up. A height of 29 gives 29 / 24 * 8 = 9.67, rounded
    // to 10 rows, so 1.25 repeats. Neither way drops below one full picture: a width of 8 would
    // come to 0.75 and is held at 1.
    own.tilingU = std::max(1.0f, std::round(size.x / 12.0f * 4.0f) / 4.0f);
    own.tilingV = std::max(1.0f, std::round(size.y / 24.0f * 8.0f) / 8.0f);
    // The slab is 0.3 thick, so a centre 0.15 above the walls rests it exactly on them; it juts
    // out 0.2 on each side.
    Piece(runtime, "Roof", parent, box, base + Vector3(0.0f, size.y + 0.15f, 0.0f),
          Vector3(size.x + 0.4f, 0.3f, size.z + 0.4f), roof);
}

// The far sky: a large unlit, unfogged picture behind everything.
void Sky(Runtime& runtime, SceneObject& parent, Colour tint) {
    auto sky = Unlit(Material(tint, "sky"));
    // The haze of the level's mood would otherwise colour a picture this far away.
    sky->fogged = false;
    Piece(runtime, "Sky", parent, MeshGeometry::Quad(), Vector3(0.0f, 40.0f, 220.0f),
          Vector3(600.0f, 260.0f, 1.0f), sky);
}

// A street of buildings across from the player, seeded so that every level looks its own.
void Street(Runtime& runtime, SceneObject& parent, float nearZ, float groundY, int seed,
            const std::vector<MaterialPtr>& facades, const MaterialPtr& roof, float heightScale) {
    for (int i = 0; i < 9; ++i) {
        // The remainders vary the row without any random state, so a seed gives the same street
        // each time. With seed 1 the first buildings get h = 3, 0, 2, 4, 1, which at a scale of 1
        // makes them 24, 9, 19, 29 and 14 high.
        const int h = (i * 7 + seed * 13) % 5;
        // Widths cycle through 5, 6.5 and 8. The widest neighbours, 6.5 and 8, need 3.25 + 4 =
        // 7.25 of the 7.5 between centres, so the walls never run into each other; wider buildings
        // need a wider step.
        const float width = 5.0f + static_cast<float>((i + seed) % 3) * 1.5f;
        const float x = -30.0f + static_cast<float>(i) * 7.5f;
        const float z = nearZ + static_cast<float>((i * 5 + seed) % 4) * 3.0f;
        const float height = (9.0f + static_cast<float>(h) * 5.0f) * heightScale;
        // The list of facades must not be empty, since its size is the divisor, and the seed must
        // not be negative.
        Building(runtime, parent, Vector3(x, groundY, z), Vector3(width, height, 5.0f),
                 facades[static_cast<size_t>(i + seed) % facades.size()], roof);
    }
    // A second, taller row behind, half lost in the haze.
    for (int i = 0; i < 7; ++i) {
        const float x = -30.0f + static_cast<float>(i) * 10.0f;
        // Heights here are 22, 30, 38 or 46 before scaling, so even the lowest stands above most
        // of the front row. The facade index is one further on than in front, which sets a
        // different picture at the same index when there are two.
        const float height = (22.0f + static_cast<float>((i * 3 + seed) % 4) * 8.0f) * heightScale;
        Building(runtime, parent, Vector3(x, groundY, nearZ + 30.0f), Vector3(8.0f, height, 8.0f),
                 facades[static_cast<size_t>(i + seed + 1) % facades.size()], roof);
    }
}

// The player's roof is at height 0 and the street's ground at -22, so the front row tops out
// between -13 and 7 and the back row between 0 and 24: the player looks over some buildings and up
// at others. Changing the ground or the scale shifts that balance.
void Rooftops(Runtime& runtime, SceneObject& level) {
    static const auto box = MeshGeometry::Box();
    auto roof = Material(Colour(0.9f, 0.9f, 0.9f), "rooftop", 4.0f, 4.0f);
    Piece(runtime, "Rooftop", level, MeshGeometry::Plane(14.0f, 14.0f, 1), Vector3(0, 0, 3),
          Vector3::One(), roof);
    auto parapet = Material(Colour(0.55f, 0.5f, 0.48f));
    // With a depth of 0.4 around z = 9.8, the parapet ends at 10, flush with the far edge of the
    // 14 deep roof centred on 3.
    Piece(runtime, "Parapet", level, box, Vector3(0, 0.45f, 9.8f), Vector3(14, 0.9f, 0.4f),
          parapet);
    Piece(runtime, "Water tank", level, MeshGeometry::Cylinder(1.0f, 2.0f),
          Vector3(-4.5f, 1.0f, 7.0f), Vector3::One(), Material(Colour(0.55f, 0.38f, 0.28f)));
    Piece(runtime, "Vent", level, box, Vector3(4.0f, 0.5f, 6.0f), Vector3(1.2f, 1.0f, 1.2f),
          Material(Colour(0.6f, 0.62f, 0.66f)));
    Street(runtime, level, 34.0f, -22.0f, 1,
           {Material(Colour::White(), "facade_brick"), Material(Colour::White(), "facade_blue")},
           Material(Colour(0.3f, 0.28f, 0.3f)), 1.0f);
    Sky(runtime, level, Colour(1.0f, 0.92f, 0.85f));
}

// Heights hang together around the water at -2: the pier is 2 thick and centred on -1, so it rises
// from the water to a top at 0, and both the crane legs and the street start at -2. Move the water
// and these must move with it.
void Harbour(Runtime& runtime, SceneObject& level) {
    static const auto box = MeshGeometry::Box();
    auto water = Material(Colour(0.8f, 0.9f, 1.0f), "water", 12.0f, 12.0f);
    Piece(runtime, "Water", level, MeshGeometry::Plane(200.0f, 200.0f, 1), Vector3(0, -2.0f, 60),
          Vector3::One(), water);
    Piece(runtime, "Pier", level, box, Vector3(0, -1.0f, 3), Vector3(10, 2, 12),
          Material(Colour(0.85f, 0.68f, 0.5f), "rooftop", 3.0f, 3.0f));
    const Colour containers[] = {Colour(0.8f, 0.2f, 0.15f), Colour(0.15f, 0.4f, 0.75f),
                                 Colour(0.9f, 0.65f, 0.1f), Colour(0.2f, 0.6f, 0.35f)};
    for (int i = 0; i < 8; ++i) {
        const float x = -16.0f + static_cast<float>(i) * 4.5f;
        // This is the container's underside; the centre is 1.3 higher. Numbers 0, 3 and 6 are
        // raised by one container height, from -1 to 1.6.
        const float y = -1.0f + static_cast<float>(i % 3 == 0 ? 1 : 0) * 2.6f;
        Piece(runtime, "Container", level, box, Vector3(x, y + 1.3f, 26.0f + (i % 2) * 3.0f),
              Vector3(4.0f, 2.6f, 2.6f), Material(containers[i % 4]));
    }
    auto steel = Material(Colour(0.95f, 0.55f, 0.12f));
    for (int c = 0; c < 3; ++c) {
        const float x = -14.0f + static_cast<float>(c) * 14.0f;
        const float z = 36.0f + static_cast<float>(c % 2) * 6.0f;
        // Legs 20 long centred on 8 run from the water at -2 up to 18, the height of the boom. The
        // boom is 22 long and centred 6 nearer the player than the legs, so for the first crane,
        // at z = 36, it reaches from 19 to 41 and hangs over the containers.
        Piece(runtime, "Crane leg", level, box, Vector3(x - 2.0f, 8.0f, z), Vector3(0.8f, 20, 0.8f),
              steel);
        Piece(runtime, "Crane leg", level, box, Vector3(x + 2.0f, 8.0f, z), Vector3(0.8f, 20, 0.8f),
              steel);
        Piece(runtime, "Crane boom", level, box, Vector3(x, 18.0f, z - 6.0f),
              Vector3(1.0f, 1.0f, 22.0f), steel);
        Piece(runtime, "Crane cab", level, box, Vector3(x, 16.5f, z), Vector3(3.0f, 2.0f, 3.0f),
              Material(Colour(0.9f, 0.9f, 0.85f)));
    }
    Street(runtime, level, 70.0f, -2.0f, 2,
           {Material(Colour::White(), "facade_glass"), Material(Colour::White(), "facade_blue")},
           Material(Colour(0.3f, 0.3f, 0.34f)), 1.3f);
    Sky(runtime, level, Colour(0.85f, 0.95f, 1.1f));
}

// Deck, pillars and walls share one concrete material, tiling included, so a change to it shows on
// all of them. The deck's underside is at 8.2 and the pillars reach 9, which buries their tops in
// it and leaves no gap.
void UnderTheBridge(Runtime& runtime, SceneObject& level) {
    static const auto box = MeshGeometry::Box();
    auto concrete = Material(Colour(0.8f, 0.8f, 0.8f), "tunnel_wall", 6.0f, 2.0f);
    Piece(runtime, "Road", level, MeshGeometry::Plane(16.0f, 120.0f, 1), Vector3(0, 0, 50),
          Vector3::One(), Material(Colour(0.9f, 0.9f, 0.9f), "asphalt"));
    Piece(runtime, "Deck", level, box, Vector3(0, 9.0f, 22.0f), Vector3(60, 1.6f, 14), concrete);
    for (int i = 0; i < 4; ++i) {
        // Indices 0 and 1 are the left pair and 2 and 3 the right, each pair at z = 16 and 28,
        // within the deck's span of 15 to 29.
        const float x = i < 2 ? -7.5f : 7.5f;
        const float z = 16.0f + static_cast<float>(i % 2) * 12.0f;
        Piece(runtime, "Pillar", level, MeshGeometry::Cylinder(0.9f, 9.0f, 20), Vector3(x, 4.5f, z),
              Vector3::One(), concrete);
    }
    Piece(runtime, "Wall left", level, box, Vector3(-9.0f, 3.0f, 40.0f), Vector3(1, 6, 80),
          concrete);
    Piece(runtime, "Wall right", level, box, Vector3(9.0f, 3.0f, 40.0f), Vector3(1, 6, 80),
          concrete);
    // Lamps along the walls.
    auto lamp = Unlit(Material(Colour(1.0f, 0.85f, 0.5f)));
    // The walls' inner faces are at 8.5 on either side and a lamp spans 8.25 to 8.55, so it is set
    // slightly into the wall and sticks out by 0.25.
    for (int i = 0; i < 6; ++i) {
        const float z = 8.0f + static_cast<float>(i) * 12.0f;
        Piece(runtime, "Lamp", level, box, Vector3(-8.4f, 5.0f, z), Vector3(0.3f, 0.3f, 1.2f),
              lamp);
        Piece(runtime, "Lamp", level, box, Vector3(8.4f, 5.0f, z), Vector3(0.3f, 0.3f, 1.2f), lamp);
    }
    Street(runtime, level, 90.0f, 0.0f, 3,
           {Material(Colour::White(), "facade_brick"), Material(Colour::White(), "facade_glass")},
           Material(Colour(0.3f, 0.3f, 0.3f)), 1.0f);
    Sky(runtime, level, Colour(0.9f, 0.95f, 1.0f));
}

// The ground lies at -30 and heights are scaled by 2.2, so the tops of the back row range from 22
// * 2.2 - 30 = 18.4 to 46 * 2.2 - 30 = 71.2, well above the ledge at 0.
void NightSkyline(Runtime& runtime, SceneObject& level) {
    static const auto box = MeshGeometry::Box();
    Piece(runtime, "Ledge", level, MeshGeometry::Plane(10.0f, 10.0f, 1), Vector3(0, 0, 2),
          Vector3::One(), Material(Colour(0.7f, 0.7f, 0.75f), "rooftop", 3.0f, 3.0f));
    Piece(runtime, "Railing", level, box, Vector3(0, 0.5f, 6.8f), Vector3(10, 0.1f, 0.1f),
          Material(Colour(0.7f, 0.72f, 0.8f)));
    // At night the windows give their own light: the facades are drawn unlit.
    Street(runtime, level, 36.0f, -30.0f, 4,
           {Unlit(Material(Colour(0.85f, 0.85f, 1.0f), "facade_glass")),
            Unlit(Material(Colour(0.9f, 0.85f, 0.8f), "facade_blue"))},
           Material(Colour(0.08f, 0.08f, 0.12f)), 2.2f);
    // Aircraft warning lights on the tall row.
    auto red = Unlit(Material(Colour(1.0f, 0.15f, 0.1f)));
    for (int i = 0; i < 5; ++i) {
        Piece(runtime, "Beacon", level, MeshGeometry::Sphere(0.5f, 10, 8),
              Vector3(-25.0f + static_cast<float>(i) * 12.0f, 35.0f + (i % 3) * 14.0f, 44.0f),
              Vector3::One(), red);
    }
    Sky(runtime, level, Colour(0.25f, 0.28f, 0.45f));
}

using SceneryBuilder = void (*)(Runtime&, SceneObject&);
// Parallel to kMoods: entry i of both describes the same level, so add, remove or reorder entries
// in the two together.
const SceneryBuilder kScenery[] = {Rooftops, Harbour, UnderTheBridge, NightSkyline};

// Values go in by position. Four of the six are colours, so swapping two of them would still
// compile and only show as wrong light.
const LevelCameraRig::Mood kMoods[] = {
    // Rooftops at dusk: a low warm sun and an orange haze.
    {Colour(0.95f, 0.62f, 0.42f), Colour(0.95f, 0.66f, 0.48f), 0.012f, Vector3(0.4f, -0.35f, 0.8f),
     Colour(1.0f, 0.78f, 0.55f), Colour(0.42f, 0.38f, 0.45f)},
    // The harbour by day: clear and blue.
    {Colour(0.55f, 0.75f, 0.95f), Colour(0.7f, 0.82f, 0.95f), 0.008f, Vector3(-0.3f, -0.85f, 0.4f),
     Colour(1.0f, 0.97f, 0.9f), Colour(0.45f, 0.5f, 0.58f)},
    // Under the bridge: grey and dim.
    {Colour(0.6f, 0.65f, 0.7f), Colour(0.55f, 0.58f, 0.62f), 0.018f, Vector3(0.2f, -0.9f, 0.3f),
     Colour(0.75f, 0.75f, 0.78f), Colour(0.38f, 0.4f, 0.45f)},
    // The skyline at night: deep blue, the windows do the lighting.
    {Colour(0.05f, 0.07f, 0.16f), Colour(0.07f, 0.09f, 0.2f), 0.01f, Vector3(-0.2f, -0.7f, 0.6f),
     Colour(0.35f, 0.4f, 0.6f), Colour(0.18f, 0.2f, 0.3f)},
};

// The scenery stands at each level's place on its own (shown even while the level itself waits
// hidden to be opened), so that the hub can preview it.
void BuildScenery(Runtime& runtime, const WebShooterContent& content) {
    SceneObject& scenery = runtime.CreateObject("Web shooter scenery");
    for (size_t i = 0; i < content.levels.size(); ++i) {
        const SceneObject* level = content.levels[i].Get();
        // An empty level is passed over without closing the gap, so the levels after it keep their
        // own scenery and mood.
        if (!level) continue;
        SceneObject& place = runtime.CreateObject(level->Name() + " scenery", &scenery);
        // The level's world position is used as a local one, which holds as long as the scenery
        // root stays at the origin. It is read once: a level moved later leaves its scenery
        // behind.
        place.SetLocalPosition(level->Position());
        // A fifth level would wrap round to the first scenery again.
        kScenery[i % std::size(kScenery)](runtime, place);
    }
}

// The player's hand, low on the right of the view and turned in towards its middle, where the
// webs fly; it comes out with the game's screen.
const Vector3 kHandAt{0.22f, -0.36f, 1.0f};
// Degrees: the hand points along its +z, so the turn about x tips it up and the one about y swings
// it left, from its place on the right.
const Vector3 kHandTurn{-12.0f, -16.0f, 0.0f};

// Returns the suit dresser of the hand, so that the webs can be dressed from the same suit as the
// glove that fires them.
Ref<SuitDresser> BuildCamera(Runtime& runtime, const WebShooterContent& content) {
    SceneObject& camera = runtime.CreateObject("Web shooter camera");
    ViewCamera& eye = camera.Add<ViewCamera>();
    eye.fieldOfView = 62.0f;
    eye.nearPlane = 0.1f;
    // Must stay beyond the sky picture, which stands 220 out from a level's place.
    eye.farPlane = 500.0f;
    LevelCameraRig& rig = camera.Add<LevelCameraRig>();
    rig.eye = Ref<ViewCamera>(eye);
    rig.levels = content.levels;
    rig.gameScreen = content.ui;
    // One mood per level, empty references included, so that the rig's levels and moods can be
    // read with one index.
    for (size_t i = 0; i < content.levels.size(); ++i)
        rig.moods.push_back(kMoods[i % std::size(kMoods)]);
    // Being a child of the camera, the hand keeps its place in the view wherever the camera goes.
    const PlayerHand hand = BuildPlayerHand(runtime, camera, kHandAt);
    hand.hand->SetLocalEulerAngles(kHandTurn);
    hand.hand->Hide();
    rig.hand = hand.hand;
    return hand.suit;
}

void DressSpawnPoints(const WebShooterContent& content, const Ref<SuitDresser>& suit) {
    for (const Ref<SceneObject>& level : content.levels) {
        // The child is found by name, so renaming it in the level's content would quietly leave
        // that level without web dressing.
        SceneObject* spawn = level ? level->FindChild("Web spawn") : nullptr;
        if (!spawn) continue;
        WebDresser& dresser = spawn->Add<WebDresser>();
        dresser.suit = suit;
        dresser.sparkColours = {{"web_default", Colour(0.9f, 0.95f, 1.0f)},
                                {"web_lightning", Colour(0.5f, 0.8f, 1.0f)},
                                {"web_acid", Colour(0.55f, 1.0f, 0.3f)},
                                {"web_fire", Colour(1.0f, 0.55f, 0.15f)}};
    }
}

// A picture under `object` on the canvas `ui`, `offset` from its centre, that no touch stops
// at. The canvas draws in hierarchy order, so the object is moved after its new plate.
void PlateBeneath(Runtime& runtime, std::string name, SceneObject& ui, SceneObject& object,
                  const Vector3& offset, float width, float height, const std::string& image) {
    // The plate is placed from the object's local position, so the object must be a direct child
    // of the canvas.
    SceneObject& plate = Picture(runtime, std::move(name), ui, object.LocalPosition() + offset,
                                 width, height, image);
    plate.Find<Sprite>()->blocksTouches = false;
    // Detaching and attaching again puts the object last among the canvas's children: in front of
    // its plate, but also of everything added earlier. The order of these calls is therefore the
    // drawing order.
    object.SetParent(nullptr);
    object.SetParent(&ui);
}

void DressScreen(Runtime& runtime, const WebShooterContent& content) {
    SceneObject* ui = content.ui.Get();
    if (!ui) return;
    if (!ui->Find<ScreenCanvas>()) ui->Add<ScreenCanvas>();
    // The super-shot flashes lie over the play, never in the way of a touch.
    for (const Ref<SceneObject>& screen : content.screenAnimations) {
        if (Sprite* picture = screen ? screen->Find<Sprite>() : nullptr)
            picture->blocksTouches = false;
    }
    if (content.scoreLabel) {
        SceneObject& score = content.scoreLabel->Object();
        PlateBeneath(runtime, "Score plate", *ui, score, Vector3(0.0f, 26.0f, 0.0f), 200.0f, 142.0f,
                     "score_plate");
        Text(runtime, "Hint", score, Vector3(0.0f, 62.0f, 0.0f), "SCORE", 30.0f,
             Colour(1.0f, 0.85f, 0.35f));
    }
    if (SceneObject* shoot = content.shootButton.Get()) shoot->Add<PressScale>();
    // Each gauge on a plate of its own colour that shows while it is empty.
    const char* plates[] = {"gauge_lightning_empty", "gauge_acid_empty", "gauge_fire_empty"};
    const char* keys[] = {"1", "2", "3"};
    // Button, plate and key are paired by index: lightning, acid, fire. The limit of 3 is the
    // length of both tables, and an empty button is skipped without shifting the others.
    for (size_t i = 0; i < content.superButtons.size() && i < 3; ++i) {
        if (!content.superButtons[i]) continue;
        SceneObject& button = content.superButtons[i]->Object();
        PlateBeneath(runtime, button.Name() + " plate", *ui, button, Vector3(), 200.0f, 200.0f,
                     plates[i]);
        // At 236 against the plate's 200 the ring shows 18 units all round the gauge.
        SceneObject& ring = Picture(runtime, "Charged ring", button, Vector3(), 236.0f, 236.0f,
                                    "gauge_ring", Colour(1.0f, 0.9f, 0.4f));
        // The ring starts out invisible, as no gauge should look charged before ChargedGlow has
        // had its say.
        ring.Find<Sprite>()->SetAlpha(0.0f);
        ring.Add<ChargedGlow>();
        Text(runtime, "Hint", button, Vector3(0.0f, -128.0f, 0.0f), keys[i], 30.0f,
             Colour(1.0f, 1.0f, 1.0f, 0.85f));
    }
}

}  // namespace

// Call once, after the game's content is built: each call creates another camera and another set
// of scenery.
void BuildWebShooterLook(Runtime& runtime, const WebShooterContent& content) {
    BuildScenery(runtime, content);
    const Ref<SuitDresser> suit = BuildCamera(runtime, content);
    DressSpawnPoints(content, suit);
    DressScreen(runtime, content);
}

}  // namespace silkline

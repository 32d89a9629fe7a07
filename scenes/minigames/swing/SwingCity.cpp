/*
 * Builds a four-by-four grid of city blocks under one "City" object and returns a SwingCity whose
 * references point at what was made. The helpers each build one kind of thing as a child of the
 * parent they are given, and set its position relative to that parent. BuildSwingCity calls them
 * from the ground up, because later steps lean on earlier ones: the lookout needs the first tower,
 * and the cars need the route. Heights and facades come from a generator with a fixed seed, while
 * everything else stands at written coordinates that fit the grid constants.
 */
#include "scenes/minigames/swing/SwingCity.h"

#include <array>
#include <memory>
#include <string>

#include "game/world/BotVisibility.h"
#include "game/world/RouteFollower.h"
#include "game/world/WaypointParent.h"
#include "platform/animation/PoseStateMachine.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/PlaneVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/TextureLibrary.h"
#include "scenes/shared/SceneMeshes.h"

namespace silkline {

namespace {

// With 50 between centres and 36 of pavement, the gap is 14: 10 of asphalt and 2 of verge on each
// side. The street coordinates of bandits, fog, crates and cars are written out as numbers, so
// they don't follow a change here.
constexpr float kPitch = 50.0f;      // from block centre to block centre
constexpr float kBlock = 36.0f;      // a block's pavement, edge to edge
constexpr float kRoadWidth = 10.0f;  // the asphalt; the rest of the gap is kerb and verge
// The outermost roads lie at 100 and are 5 wide to each side, so a road must reach at least 105 to
// cover the last crossing. Half of 214 is 107, which leaves 2 to spare. This is not computed from
// kPitch or kBlocks and has to be changed with them.
constexpr float kRoadLength = 214.0f;
constexpr float kTop = 0.02f;  // pavements and roads stand this far above the grass
constexpr int kBlocks = 4;
constexpr int kPlazaX = 0, kPlazaZ = 2;  // the block at (-75, 25)

// Centres the grid on the origin: indices 0 to 3 give -75, -25, 25 and 75. The 1.5 is half of
// kBlocks - 1, so another block count needs another number here.
float BlockCentre(int i) {
    return (static_cast<float>(i) - 1.5f) * kPitch;
}

// A fixed little generator, so that the city is the same on every run.
class Dice {
public:
    // The seed fixes the whole sequence, so the same seed and the same order of calls give the
    // same numbers.
    explicit Dice(uint32_t seed) : state_(seed) {}
    // Returns a number from 0 up to but not including 1. The unsigned state wraps at 32 bits by
    // design. Dropping its low 8 bits leaves 24, which a float holds exactly, so the division
    // can't round up to 1.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t state_;
};

// A tower: its box, tagged for the web, a facade whose windows keep their size whatever the
// tower's, and a roof.
SceneObject& Tower(Runtime& runtime, SceneObject& parent, const Vector3& foot, const Vector3& size,
                   const char* facade) {
    // The foot is the middle of the tower's underside, while the object sits at the middle of its
    // box; hence the half height added to y. Code that wants the top must add the other half.
    SceneObject& tower = runtime.CreateObject("Tower", &parent);
    tower.SetTag("Building");
    tower.SetLocalPosition(foot + Vector3(0.0f, size.y / 2, 0.0f));
    tower.Add<BoxVolume>().size = size;
    MeshDrawable& walls = tower.Add<MeshDrawable>();
    walls.mesh = MeshGeometry::Box(size);
    // The facade repeats once per 7 units of width and 28 of height. A tower 14 wide and 42 high
    // gets 2 by 1.5 repeats, so windows on a tall tower aren't stretched.
    walls.SetSharedMaterial(Material(Colour::White(), facade, size.x / 7.0f, size.y / 28.0f));
    // The roof slab is 0.3 thick and its centre is 0.15 above the box, so it lies on the tower's
    // top and ends 0.3 higher. It is drawn 0.2 short of the walls on each side.
    Mesh(runtime, "Roof", tower, MeshGeometry::Box({size.x - 0.4f, 0.3f, size.z - 0.4f}),
         {0.0f, size.y / 2 + 0.15f, 0.0f}, Material(Colour::White(), "rooftop", 2.0f, 2.0f));
    return tower;
}

SceneObject& Slab(Runtime& runtime, SceneObject& parent, const char* name, const char* tag,
                  const Vector3& centre, const Vector3& size,
                  std::shared_ptr<SurfaceMaterial> look) {
    SceneObject& slab = runtime.CreateObject(name, &parent);
    slab.SetTag(tag);
    slab.SetLocalPosition({centre.x, kTop - size.y / 2, centre.z});
    slab.Add<BoxVolume>().size = size;
    MeshDrawable& drawable = slab.Add<MeshDrawable>();
    drawable.mesh = MeshGeometry::Box(size);
    drawable.SetSharedMaterial(std::move(look));
    return slab;
}

// A bandit: his clothes as the two parts of one mesh (jacket, trousers), a masked head, a
// capsule for the web to hit, and his poses: standing, glancing about, caught.
Bandit& MakeBandit(Runtime& runtime, SceneObject& parent, const std::string& name,
                   const Vector3& foot, float facing,
                   const std::array<std::shared_ptr<SurfaceMaterial>, 2>& clothes) {
    SceneObject& root = runtime.CreateObject(name, &parent);
    root.SetTag("Bandit");
    // The root is the middle of the capsule, half of its 1.8 height above the foot, so the
    // capsule's lower end touches the given point.
    root.SetLocalPosition(foot + Vector3(0.0f, 0.9f, 0.0f));
    root.SetLocalEulerAngles({0.0f, facing, 0.0f});
    CapsuleVolume& capsule = root.Add<CapsuleVolume>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    root.Add<SimulatedBody>().kinematic = true;

    // Jacket (torso and arms) as one part, the trousers as the other.
    auto clothed = std::make_shared<MeshGeometry>(
        *MeshGeometry::Combine({{MeshGeometry::Box({0.56f, 0.7f, 0.32f}), {0.0f, 0.2f, 0.0f}},
                                {MeshGeometry::Box({0.16f, 0.66f, 0.18f}), {-0.37f, 0.2f, 0.0f}},
                                {MeshGeometry::Box({0.16f, 0.66f, 0.18f}), {0.37f, 0.2f, 0.0f}},
                                {MeshGeometry::Box({0.5f, 0.78f, 0.28f}), {0.0f, -0.53f, 0.0f}}},
                               "Bandit"));
    const auto& parts = clothed->parts;
    // Joins the torso and two arms into one index range, which works because they come first and
    // in a row in the list above. The trousers must stay last. The right side is built in full
    // before the assignment replaces the parts it reads.
    clothed->parts = {
        {parts[0].firstIndex, parts[0].indexCount + parts[1].indexCount + parts[2].indexCount},
        parts[3]};
    SceneObject& body = runtime.CreateObject("Body", &root);
    MeshDrawable& look = body.Add<MeshDrawable>();
    look.mesh = clothed;
    // Materials go by part: jacket first, trousers second, in the order the parts were just given.
    look.SetSharedMaterials({clothes[0], clothes[1]});
    Mesh(runtime, "Head", body, MeshGeometry::Sphere(0.2f), {0.0f, 0.75f, 0.0f},
         Material(Colour::White(), "bandit_face"));

    // The paths in the poses start at the bandit's root, so "Body/Head" has to match the names of
    // the two objects created above. Stand and Glance name each other as the next state, which
    // makes the idle loop; Caught is entered through the "Catch" transition.
    PoseStateMachine& poses = root.Add<PoseStateMachine>();
    poses.states = {
        {"Stand", {}, 0.4f, 1.6f, "Glance"},
        {"Glance", {{"Body/Head", {}, {0.0f, 35.0f, 0.0f}, Vector3::One()}}, 0.4f, 1.2f, "Stand"},
        {"Caught",
         {{"", {0.0f, -0.25f, 0.0f}, {-14.0f, 0.0f, 0.0f}, Vector3::One()},
          {"Body/Head", {}, {25.0f, 0.0f, 0.0f}, Vector3::One()}},
         0.25f,
         0.0f,
         ""}};
    poses.transitions = {{"Catch", "", "Caught"}};

    Bandit& bandit = root.Add<Bandit>();
    bandit.Anim = poses;
    bandit.rend = Ref<Drawable>(look);
    bandit.texture = TextureLibrary::Current().Find("bandit_jacket_caught");
    bandit.texture1 = TextureLibrary::Current().Find("bandit_trousers_caught");
    return bandit;
}

// A fog zone: its trigger box and the translucent box the designer sees it by (hidden when the
// game runs).
FogTrigger& FogZone(Runtime& runtime, SceneObject& parent, const char* name, const Vector3& centre,
                    const Vector3& size, const Colour& colour, float density) {
    SceneObject& zone = runtime.CreateObject(name, &parent);
    zone.SetLocalPosition(centre);
    BoxVolume& box = zone.Add<BoxVolume>();
    box.size = size;
    box.trigger = true;
    MeshDrawable& marker = zone.Add<MeshDrawable>();
    marker.mesh = MeshGeometry::Box(size);
    auto look = Material(Colour::White(), "fog_zone");
    look->blend = SurfaceMaterial::Blend::Transparent;
    marker.SetSharedMaterial(look);
    FogTrigger& fog = zone.Add<FogTrigger>();
    fog.fogColor = colour;
    fog.targetDensity = density;
    fog.changeTimeSpeed = 0.8f;
    return fog;
}

// Something loose in the street, resting until the player or a car comes near.
ActivateOnCollision& Loose(Runtime& runtime, SceneObject& parent, const char* name,
                           const Vector3& centre, bool bin) {
    SceneObject& object = runtime.CreateObject(name, &parent);
    object.SetLocalPosition(centre);
    // Both shapes are 1 high, so a caller rests either one on the ground by giving a centre 0.5
    // above it. The bin's box is as wide as its cylinder's diameter, 0.7.
    const Vector3 size = bin ? Vector3(0.7f, 1.0f, 0.7f) : Vector3::One();
    object.Add<BoxVolume>().size = size;
    SimulatedBody& body = object.Add<SimulatedBody>();
    body.kinematic = true;
    body.mass = bin ? 6.0f : 10.0f;
    body.friction = 0.6f;
    body.bounciness = 0.1f;
    MeshDrawable& look = object.Add<MeshDrawable>();
    look.mesh = bin ? MeshGeometry::Cylinder(0.35f, 1.0f, 16) : MeshGeometry::Box(size);
    look.SetSharedMaterial(Material(Colour::White(), bin ? "bin_metal" : "crate_wood"));
    ActivateOnCollision& loose = object.Add<ActivateOnCollision>();
    loose.triggerRadius = bin ? 1.2f : 1.5f;
    return loose;
}

// A car of the traffic: body, cabin and wheels over one box that the physics world knows.
SceneObject& Car(Runtime& runtime, SceneObject& parent, const char* name, const char* paint) {
    SceneObject& car = runtime.CreateObject(name, &parent);
    car.SetTag("AICars");
    BoxVolume& box = car.Add<BoxVolume>();
    box.size = {1.9f, 1.5f, 4.2f};
    // The car's origin is at ground level between its wheels, so the box is raised by half its
    // height. Placing a car at y = kTop therefore stands it on the road.
    box.center = {0.0f, 0.75f, 0.0f};
    car.Add<SimulatedBody>().kinematic = true;
    car.Add<BotVisibility>();
    Mesh(runtime, "Body", car, MeshGeometry::Box({1.9f, 0.7f, 4.2f}), {0.0f, 0.55f, 0.0f},
         Material(Colour::White(), paint));
    Mesh(runtime, "Cabin", car, MeshGeometry::Box({1.7f, 0.6f, 2.2f}), {0.0f, 1.2f, -0.2f},
         Material({0.55f, 0.7f, 0.85f}));
    for (float x : {-0.95f, 0.95f}) {
        for (float z : {-1.4f, 1.4f}) {
            MeshDrawable& wheel =
                Mesh(runtime, "Wheel", car, MeshGeometry::Cylinder(0.33f, 0.25f, 16), {x, 0.33f, z},
                     Material({0.1f, 0.1f, 0.12f}));
            // The cylinder stands upright when made; the quarter turn about z lays its axis across
            // the car. With the centre at 0.33, equal to the radius, the wheel just touches the
            // ground.
            wheel.Object().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        }
    }
    return car;
}

// Markers of a route group along the road z = `z`, from x = -100 to 100.
SceneObject& RouteGroup(Runtime& runtime, SceneObject& parent, const char* name, float z,
                        bool inverse) {
    // Both directions get their markers in the same order, from x = -100 upward in steps of 50.
    // The order of travel is told apart by the inverse flag alone, not by the list.
    SceneObject& group = runtime.CreateObject(name, &parent);
    WaypointParent& waypoints = group.Add<WaypointParent>();
    waypoints.inverse = inverse;
    for (int i = 0; i < 5; ++i) {
        SceneObject& marker =
            runtime.CreateObject(std::string(name) + " " + std::to_string(i + 1), &group);
        marker.SetLocalPosition({-100.0f + 50.0f * static_cast<float>(i), 0.0f, z});
        waypoints.waypoints.emplace_back(marker);
    }
    return group;
}

// The block's centre is (-75, 0, 25). The pavilion's front face is 2 behind it in z, and the sign
// and the entrance trigger are placed against that face, so moving or resizing the pavilion means
// moving them too.
void Plaza(Runtime& runtime, SceneObject& parent, SwingCity& city) {
    const Vector3 centre(BlockCentre(kPlazaX), 0.0f, BlockCentre(kPlazaZ));
    SceneObject& pavilion = Tower(runtime, parent, centre + Vector3(0.0f, kTop, -4.0f),
                                  {7.0f, 3.2f, 4.0f}, "tunnel_wall");
    pavilion.SetName("Subway pavilion");
    city.towers.emplace_back(pavilion);

    // What the way down switches on: the sign lit and lamps on its posts.
    SceneObject& lights = runtime.CreateObject("Subway lights", &parent);
    // The group itself stands at the block's centre, so its children use offsets from there. The
    // pavilion and the triggers hang from the parent instead and add the centre themselves.
    lights.SetLocalPosition(centre);
    auto sign = Material(Colour::White(), "subway_sign");
    sign->lit = false;
    MeshDrawable& lit =
        Mesh(runtime, "Sign", lights, MeshGeometry::Quad(3.0f, 1.5f), {0.0f, 3.6f, -1.9f}, sign);
    lit.Object().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto lamp = Material({1.0f, 0.93f, 0.7f});
    lamp->lit = false;
    for (float x : {-4.0f, 4.0f}) {
        Mesh(runtime, "Lamp post", lights, MeshGeometry::Cylinder(0.08f, 3.0f, 8), {x, 1.5f, -1.5f},
             Material({0.2f, 0.2f, 0.22f}));
        Mesh(runtime, "Lamp", lights, MeshGeometry::Sphere(0.25f), {x, 3.1f, -1.5f}, lamp);
    }
    // The lights start hidden and the billboards shown, which is the state above ground before a
    // trigger is entered.
    lights.Hide();
    city.subwayLights = lights;

    // What it switches off: the plaza's billboards.
    SceneObject& ads = runtime.CreateObject("Street ads", &parent);
    ads.SetLocalPosition(centre);
    for (float x : {-10.0f, 10.0f}) {
        auto board = Material(Colour::White(), "billboard");
        board->lit = false;
        MeshDrawable& billboard =
            Mesh(runtime, "Billboard", ads, MeshGeometry::Quad(5.0f, 2.5f), {x, 3.5f, 8.0f}, board);
        billboard.Object().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        Mesh(runtime, "Billboard post", ads, MeshGeometry::Cylinder(0.1f, 2.3f, 8),
             {x, 1.15f, 8.05f}, Material({0.25f, 0.25f, 0.28f}));
    }
    city.streetAds = ads;

    // Both triggers hold the same two lists and differ only in place and in activeState, so the
    // exit undoes what the entrance does. The written return type keeps the result a reference;
    // without it the lambda would return a copy.
    auto zone = [&](const char* name, const Vector3& at, bool down) -> SubwayTrigger& {
        SceneObject& object = runtime.CreateObject(name, &parent);
        object.SetLocalPosition(centre + at);
        BoxVolume& box = object.Add<BoxVolume>();
        box.size = {4.0f, 3.0f, 2.0f};
        box.trigger = true;
        SubwayTrigger& trigger = object.Add<SubwayTrigger>();
        trigger.activeState = down;
        trigger.subwayObjects = {Ref<SceneObject>(lights)};
        trigger.deactivateObjects = {Ref<SceneObject>(ads)};
        return trigger;
    };
    // The entrance box reaches from z = -2 to 0 off the centre, starting at the pavilion's front.
    // The exit box, from 13 to 15, is still on the pavement, which ends at 18.
    city.subwayEntrance = zone("Subway entrance", {0.0f, 1.5f, -1.0f}, true);
    city.subwayExit = zone("Plaza exit", {0.0f, 1.5f, 14.0f}, false);
}

}  // namespace

// The caller's parent gets a single child, "City", and all else goes below it.
SwingCity BuildSwingCity(Runtime& runtime, SceneObject& parent) {
    SwingCity city;
    SceneObject& root = runtime.CreateObject("City", &parent);
    city.root = root;

    // The ground: grass to the horizon, a pavement on every block, roads between them.
    SceneObject& grass = runtime.CreateObject("Grass", &root);
    grass.SetTag("Terrain");
    grass.Add<PlaneVolume>();
    MeshDrawable& lawn = grass.Add<MeshDrawable>();
    lawn.mesh = MeshGeometry::Plane(900.0f, 900.0f, 1);
    lawn.SetSharedMaterial(Material(Colour::White(), "city_grass", 90.0f, 90.0f));
    city.grass = grass;

    auto pavement = Material(Colour::White(), "city_pavement", kBlock / 4, kBlock / 4);
    auto asphalt = Material(Colour::White(), "asphalt", 1.0f, kRoadLength / kRoadWidth);
    // Four blocks need five road lines, at -100, -50, 0, 50 and 100, each laid once along x and
    // once along z. The slab is long in z, so the one along x gets a quarter turn.
    for (int i = -2; i <= 2; ++i) {
        const float at = static_cast<float>(i) * kPitch;
        SceneObject& alongX = Slab(runtime, root, "Road", "Road", {0.0f, 0.0f, at},
                                   {kRoadWidth, 0.2f, kRoadLength}, asphalt);
        alongX.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        SceneObject& alongZ = Slab(runtime, root, "Road", "Road", {at, 0.0f, 0.0f},
                                   {kRoadWidth, 0.2f, kRoadLength}, asphalt);
        city.roads.emplace_back(alongX);
        city.roads.emplace_back(alongZ);
    }

    static const char* const kFacades[] = {"facade_blue", "facade_brick", "facade_glass"};
    Dice dice(0x51d3u);
    for (int bx = 0; bx < kBlocks; ++bx) {
        for (int bz = 0; bz < kBlocks; ++bz) {
            const Vector3 centre(BlockCentre(bx), 0.0f, BlockCentre(bz));
            Slab(runtime, root, "Pavement", "Terrain", centre, {kBlock, 0.2f, kBlock}, pavement);
            // The plaza block keeps its pavement but gets no towers. It is skipped before any
            // number is drawn.
            if (bx == kPlazaX && bz == kPlazaZ) continue;
            for (int t = 0; t < 4; ++t) {
                // The low bit of t picks the side in x and the next one the side in z. Towers 14
                // wide at 9 from the centre leave 4 between them and a 2 wide rim of pavement
                // outside.
                const Vector3 offset((t % 2 ? 9.0f : -9.0f), kTop, (t / 2 ? 9.0f : -9.0f));
                // Heights run from 14 to 58 in steps of 4: a draw of 0.5 gives 14 + 6 * 4 = 38.
                // Each tower takes two draws, height then facade, so an extra draw changes every
                // tower after it.
                const float height = 14.0f + std::floor(dice.Next() * 12.0f) * 4.0f;
                const char* facade = kFacades[static_cast<int>(dice.Next() * 3.0f) % 3];
                SceneObject& tower =
                    Tower(runtime, root, centre + offset, {14.0f, height, 14.0f}, facade);
                city.towers.emplace_back(tower);
                // This is the tower at (16, -84). If the plaza were moved to block 2, 0, the loop
                // would skip it and firstTower would stay unset, which is why the lookout below is
                // made conditionally.
                if (bx == 2 && bz == 0 && t == 0) city.firstTower = tower;
            }
        }
    }
    // Adds the pavilion to the end of city.towers, after the 60 real towers.
    Plaza(runtime, root, city);

    // Bandits: on the pavements by the roads, one in the plaza and one on a roof.
    const std::array<std::shared_ptr<SurfaceMaterial>, 2> clothes = {
        Material(Colour::White(), "bandit_jacket"), Material(Colour::White(), "bandit_trousers")};
    struct Spot {
        Vector3 foot;
        float facing;
    };
    // The three by the roads stand in the 2 wide rim between wall and kerb. The first, at x =
    // -8.5, is between a wall at -9 and the pavement's edge at -7.
    const Spot spots[] = {{{-8.5f, kTop, -58.0f}, 120.0f},
                          {{8.5f, kTop, 12.0f}, -90.0f},
                          {{-70.0f, kTop, 33.0f}, 200.0f},
                          {{58.0f, kTop, -8.5f}, 180.0f}};
    int n = 0;
    for (const Spot& spot : spots) {
        Bandit& bandit = MakeBandit(runtime, root, "Bandit " + std::to_string(++n), spot.foot,
                                    spot.facing, clothes);
        city.bandits.emplace_back(bandit);
    }
    // The first entry of the list above doubles as the street bandit, so reordering the spots
    // changes which one this is.
    city.streetBandit = city.bandits[0];
    if (city.firstTower) {
        // One keeps watch from the first tower's roof.
        const Vector3 roof = city.firstTower->LocalPosition() +
                             Vector3(0.0f, city.firstTower->Find<BoxVolume>()->size.y / 2, 0.0f);
        // The extra 0.3 is the thickness of the roof slab, which the tower's box doesn't include.
        // Tower and bandit share the same parent, so the tower's local position can be used as it
        // is.
        Bandit& lookout = MakeBandit(runtime, root, "Bandit on the roof",
                                     roof + Vector3(-4.0f, 0.3f, 0.0f), -90.0f, clothes);
        city.bandits.emplace_back(lookout);
    }

    // Fog along the streets: haze, smog by the works, mist toward the river, and clear air.
    city.hazeZone = FogZone(runtime, root, "Haze", {0.0f, 4.0f, -35.0f}, {10.0f, 8.0f, 10.0f},
                            Colour(0.62f, 0.68f, 0.78f, 1.0f), 0.03f);
    city.fogZones = {city.hazeZone,
                     FogZone(runtime, root, "Smog", {30.0f, 4.0f, 0.0f}, {10.0f, 8.0f, 10.0f},
                             Colour(0.55f, 0.52f, 0.38f, 1.0f), 0.045f),
                     FogZone(runtime, root, "Mist", {-50.0f, 4.0f, 60.0f}, {10.0f, 8.0f, 10.0f},
                             Colour(0.85f, 0.88f, 0.92f, 1.0f), 0.025f),
                     FogZone(runtime, root, "Clear air", {50.0f, 4.0f, -35.0f},
                             {10.0f, 8.0f, 10.0f}, Colour(0.72f, 0.78f, 0.86f, 1.0f), 0.004f)};

    // Loose things: a stack of crates on the road x = 0, bins on the traffic's road, crates by
    // the plaza.
    city.roadCrate = Loose(runtime, root, "Crate", {0.5f, kTop + 0.5f, -20.0f}, false);
    // The second crate's centre is 1 above the first, exactly one crate's height. The bins reach
    // down to z = 48.65, and a car in the lane at 48 reaches 48.95, so the traffic runs into them.
    city.looseObjects = {city.roadCrate,
                         Loose(runtime, root, "Crate on top", {0.5f, kTop + 1.5f, -20.0f}, false),
                         Loose(runtime, root, "Bin", {62.0f, kTop + 0.5f, 49.0f}, true),
                         Loose(runtime, root, "Bin", {-38.0f, kTop + 0.5f, 49.0f}, true),
                         Loose(runtime, root, "Crate", {-60.0f, kTop + 0.5f, 7.5f}, false)};

    // The traffic: east along z = 50, then back west along z = 100.
    SceneObject& traffic = runtime.CreateObject("Traffic", &root);
    SceneObject& routeObject = runtime.CreateObject("Route", &traffic);
    CustomWaypoints& route = routeObject.Add<CustomWaypoints>();
    route.listWaypointParents = {
        Ref<SceneObject>(RouteGroup(runtime, traffic, "Eastbound", 48.0f, false)),
        Ref<SceneObject>(RouteGroup(runtime, traffic, "Westbound", 102.0f, true))};
    city.route = route;
    const char* const paints[] = {"car_red", "car_yellow"};
    for (int i = 0; i < 2; ++i) {
        SceneObject& car = Car(runtime, traffic, i == 0 ? "Red car" : "Yellow car", paints[i]);
        // The cars start 100 apart, which is two markers, so startPoint also steps by two: 1 for
        // the car at x = -100 and 3 for the one at x = 0. Their z of 48 is the eastbound lane, 2
        // off the road's middle.
        car.SetLocalPosition({-100.0f + 100.0f * static_cast<float>(i), kTop, 48.0f});
        RouteFollower& follower = car.Add<RouteFollower>();
        follower.route = route;
        follower.startPoint = 1 + 2 * i;
        city.cars.emplace_back(car);
    }
    return city;
}

}  // namespace silkline

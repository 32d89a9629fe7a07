#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchGoals.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/physics/SphereVolume.h"
#include "scenes/minigames/swing/SwingCity.h"
#include "scenes/minigames/swing/SwingContent.h"

namespace silkline {
namespace {

// Counts what enters a zone, so that a benchmark can tell its contacts really came.
class EntryCounter : public Component, public ContactListener {
public:
    static inline uint64_t entries = 0;

    void OnTriggerEntered(const Contact& /*contact*/) override { ++entries; }
};

// A city's worth of colliders: a 12 x 12 grid of blocks of four towers each (576 boxes of 10 to
// 80 m), the ground, a fog zone at every other crossing, a kinematic bandit and a resting crate
// with its proximity zone on every block. Rays start at a walker's eye on the streets and look
// anywhere around and up, as the player does; a few miss everything.
class City {
public:
    City() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> height(10.0f, 80.0f);
        runtime_.CreateObject("ground").Add<PlaneVolume>();
        for (int bx = 0; bx < 12; ++bx) {
            for (int bz = 0; bz < 12; ++bz) {
                const float x = bx * 40.0f, z = bz * 40.0f;
                for (int t = 0; t < 4; ++t) {
                    float h = height(random);
                    SceneObject& tower = runtime_.CreateObject("tower");
                    tower.SetPosition({x + (t % 2) * 14.0f, h / 2, z + (t / 2) * 14.0f});
                    tower.Add<BoxVolume>().size = {12.0f, h, 12.0f};
                }
                SceneObject& bandit = runtime_.CreateObject("bandit");
                bandit.SetPosition({x - 6.0f, 0.9f, z + 7.0f});
                bandit.Add<CapsuleVolume>();
                bandit.Add<SimulatedBody>().kinematic = true;
                bandits_.emplace_back(bandit);
                SceneObject& crate = runtime_.CreateObject("crate");
                crate.SetPosition({x + 7.0f, 0.5f, z - 6.0f});
                crate.Add<BoxVolume>();
                crate.Add<SimulatedBody>().kinematic = true;
                auto& zone = crate.Add<SphereVolume>();
                zone.trigger = true;
                zone.radius = 2.0f;
                if ((bx + bz) % 2 == 0) {
                    SceneObject& fog = runtime_.CreateObject("fog");
                    fog.SetPosition({x - 6.0f, 5.0f, z - 6.0f});
                    auto& box = fog.Add<BoxVolume>();
                    box.size = {8.0f, 10.0f, 8.0f};
                    box.trigger = true;
                    fog.Add<EntryCounter>();
                }
            }
        }
        PhysicsWorld::Current().Step(0.02f);

        std::uniform_real_distribution<float> along(0.0f, 440.0f);
        std::uniform_real_distribution<float> yaw(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> pitch(-0.2f, 1.2f);
        for (int i = 0; i < 1024; ++i) {
            // On a street: x or z on a street line between the blocks.
            float a = along(random);
            float street = std::floor(along(random) / 40.0f) * 40.0f - 13.0f;
            Vector3 origin = i % 2 ? Vector3(a, 1.6f, street) : Vector3(street, 1.6f, a);
            float y = yaw(random), p = pitch(random);
            Vector3 direction(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y));
            rays_.emplace_back(origin, direction);
        }
    }

    const std::vector<Ray>& Rays() const { return rays_; }
    // One kinematic capsule a block, at the block's corner on the street.
    const std::vector<Ref<SceneObject>>& Bandits() const { return bandits_; }
    Runtime& GetRuntime() { return runtime_; }

private:
    Runtime runtime_;
    std::vector<Ray> rays_;
    std::vector<Ref<SceneObject>> bandits_;
};

// Casts the rays one after another, each as far as `reach`, for as long as the benchmark runs,
// and reports the time a ray takes and the share of them that hit something.
void CastInTurn(benchmark::State& state, PhysicsWorld& world, const std::vector<Ray>& rays,
                float reach) {
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = world.CastRay(rays[i], reach);
        benchmark::DoNotOptimize(hit);
        hits += hit ? 1 : 0;
        i = (i + 1) % rays.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["us_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(std::max<size_t>(state.iterations(), 1));
}

void BM_RayCast_City(benchmark::State& state) {
    City city;
    PhysicsWorld& world = PhysicsWorld::Current();
    const auto& rays = city.Rays();
    CastInTurn(state, world, rays, 200.0f);
}
BENCHMARK(BM_RayCast_City);
// A web shot is one ray cast: it must cost nothing next to a frame.
const bool kRayGoal = bench::BenchGoals::Counter("one ray cast, a city of 576 towers (us)",
                                                 "BM_RayCast_City", "us_per_ray", 2.0);

// The game's own city, as the swing builds it: rays from the roads, at a walker's eye, as far
// as the web reaches.
void BM_RayCast_SwingCity(benchmark::State& state) {
    Runtime runtime;
    runtime.RegisterScene("city",
                          [](Runtime& rt) { BuildSwingCity(rt, rt.CreateObject("World")); });
    runtime.LoadScene("city");
    PhysicsWorld& world = PhysicsWorld::Current();
    world.Step(0.02f);
    std::mt19937 random(9);
    std::uniform_real_distribution<float> along(-100.0f, 100.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> pitch(-0.3f, 1.0f);
    std::vector<Ray> rays;
    for (int i = 0; i < 1024; ++i) {
        const float road = 50.0f * static_cast<float>(static_cast<int>(along(random) / 50.0f));
        const Vector3 origin =
            i % 2 ? Vector3(along(random), 1.6f, road) : Vector3(road, 1.6f, along(random));
        const float y = yaw(random), p = pitch(random);
        rays.emplace_back(
            origin, Vector3(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y)));
    }
    CastInTurn(state, world, rays, kWebReach);
    state.counters["volumes"] = static_cast<double>(world.VolumeCount());
}
BENCHMARK(BM_RayCast_SwingCity);
const bool kSwingRayGoal = bench::BenchGoals::Counter("one ray cast, the swing's city (us)",
                                                      "BM_RayCast_SwingCity", "us_per_ray", 2.0);

// One physics step of the city while its bandits patrol: every bandit walks to and fro along its
// block, through the fog zone at every other crossing, and a dynamic crate dropped on every
// other block rests on the ground. What the step costs the game's frame in a busy scene:
// taking up a thousand volumes, moving 144 kinematic bodies, simulating, finding the contacts
// that began and telling the zones.
void BM_PhysicsStep_City(benchmark::State& state) {
    City city;
    PhysicsWorld& world = PhysicsWorld::Current();
    std::vector<Vector3> homes;
    for (const Ref<SceneObject>& bandit : city.Bandits())
        homes.push_back(bandit->Position());
    for (size_t i = 0; i < homes.size(); i += 2) {
        SceneObject& crate = city.GetRuntime().CreateObject("dropped crate");
        crate.SetPosition(homes[i] + Vector3(4.0f, 3.0f, -3.0f));
        crate.Add<BoxVolume>();
        crate.Add<SimulatedBody>();
    }
    // Three seconds for the crates to land and come to rest: the steps measured are the game's
    // steady state, the same in every run however many of them the benchmark takes.
    for (int i = 0; i < 150; ++i)
        world.Step(0.02f);
    EntryCounter::entries = 0;
    uint64_t step = 0;
    for (auto _ : state) {
        // Thirteen metres down the block and back in two seconds: into the fog and out again.
        const float phase = static_cast<float>(step % 100) / 100.0f * 6.2831853f;
        const float along = 6.5f * (1.0f - std::cos(phase));
        for (size_t i = 0; i < homes.size(); ++i)
            city.Bandits()[i]->SetPosition(homes[i] - Vector3(0.0f, 0.0f, along));
        world.Step(0.02f);
        ++step;
    }
    if (state.iterations() >= 100 && EntryCounter::entries == 0) {
        state.SkipWithError("no bandit ever entered a fog zone");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["entries_per_step"] =
        static_cast<double>(EntryCounter::entries) /
        static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_PhysicsStep_City);
const bool kStepGoal = bench::BenchGoals::Counter("one physics step of the patrolled city (us)",
                                                  "BM_PhysicsStep_City", "us_per_step", -1.0);

// What a walker asks of the world each frame, in the city: its capsule moved since the last
// look (so the bodies are put where they stand), a way out of what it sinks into, a sweep along
// the street and one down to the ground.
void BM_PhysicsWalkerQueries_City(benchmark::State& state) {
    City city;
    PhysicsWorld& world = PhysicsWorld::Current();
    SceneObject& walker = city.GetRuntime().CreateObject("walker");
    auto& capsule = walker.Add<CapsuleVolume>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    walker.Add<SimulatedBody>().kinematic = true;
    const Vector3 start(-13.0f, 0.95f, 0.0f);
    walker.SetPosition(start);
    world.Step(0.02f);
    size_t grounded = 0;
    float along = 0.0f;
    for (auto _ : state) {
        along = along > 440.0f ? 0.0f : along + 0.1f;
        walker.SetPosition(start + Vector3(0.0f, 0.0f, along));
        const Vector3 center = world.SeparateCapsule(walker.Position(), 0.4f, 1.8f, walker);
        auto ahead =
            world.CastCapsule(center, center + Vector3(0.0f, 0.0f, 0.1f), 0.4f, 1.8f, walker);
        auto ground =
            world.CastCapsule(center, center - Vector3(0.0f, 0.2f, 0.0f), 0.4f, 1.8f, walker);
        benchmark::DoNotOptimize(ahead);
        grounded += ground ? 1 : 0;
    }
    if (state.iterations() > 0 && grounded == 0) state.SkipWithError("the walker never stood");
    state.SetItemsProcessed(state.iterations());
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsWalkerQueries_City);
const bool kWalkerGoal =
    bench::BenchGoals::Counter("a walker's queries in the city, one frame (us)",
                               "BM_PhysicsWalkerQueries_City", "us_per_frame", -1.0);

}  // namespace
}  // namespace silkline

/*
 * Moves a player box in and out of two trigger zones on the physics world and checks how the
 * scene's fog follows. Entering a zone makes it the shared active trigger and starts a fade, which
 * later frames carry on by a share of the remaining distance. The tests therefore keep an order:
 * move, let a physics step report the contact, then step frames and read the fog. Fog and active
 * trigger are shared by both zones, so entering one can end the other's fade.
 */
#include "game/world/FogTrigger.h"

#include <gtest/gtest.h>

#include "platform/render/MeshDrawable.h"
#include "platform/render/SceneFog.h"
#include "tests/game/world/WorldTest.h"

namespace silkline::testing {
namespace {

// Two fog zones along a street, A at x = 0 and B at x = 20, and the player walking between them.
class FogTriggerTest : public WorldTest {
protected:
    FogTriggerTest()
        : a(MakeZone("zone A", 0.0f, Colour(0.8f, 0.8f, 0.9f, 1.0f), 0.01f)),
          b(MakeZone("zone B", 20.0f, Colour(0.2f, 0.1f, 0.1f, 0.5f), 0.1f)),
          player(Mover("player", "Player", {10.0f, 0.0f, 0.0f})) {
        // The fog starts between the two targets: 0.05 lies above zone A's 0.01 and below zone B's
        // 0.1, so the direction of a change tells which zone caused it.
        fog().colour = Colour(0.0f, 0.0f, 0.0f, 1.0f);
        fog().density = 0.05f;
        // This step gets the zones running while the player still stands at x = 10, outside both.
        Step();
    }

    FogTrigger& MakeZone(const std::string& name, float x, Colour colour, float density) {
        SceneObject& zone = Zone(name, {x, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
        zone.Add<MeshDrawable>();
        FogTrigger& trigger = zone.Add<FogTrigger>();
        trigger.fogColor = colour;
        trigger.targetDensity = density;
        return trigger;
    }

    static SceneFog& fog() { return SceneFog::Current(); }

    FogTrigger& a;
    FogTrigger& b;
    SceneObject& player;
};

TEST_F(FogTriggerTest, TheZonesAreInvisibleWhenTheGameRuns) {
    EXPECT_FALSE(a.Object().Find<MeshDrawable>()->IsVisible());
    EXPECT_FALSE(b.Object().Find<MeshDrawable>()->IsVisible());
}

TEST_F(FogTriggerTest, AFadeAtSixtyFramesASecondEndsInTheFivePercentBand) {
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.Get(), &a);
    // MoveTo has already run a step, which may have moved the fog, so both values are put back to
    // give the frame count an exact start.
    fog().density = 0.05f;
    fog().colour = Colour(0.0f, 0.0f, 0.0f, 1.0f);
    float density = fog().density;
    int frames = 0;
    while (a.isColorChange && frames < 1000) {
        Step(1.0 / 60.0);
        ++frames;
        // A frame covers 1/60 of the remaining distance: from 0.05 the first one gives 0.05 - 0.04
        // / 60, about 0.04933.
        const float expected = density + (0.01f - density) * (1.0f / 60.0f);
        EXPECT_NEAR(fog().density, expected, 1e-7f);
        density = fog().density;
        if (a.isColorChange) {
            EXPECT_GT(density, 1.05f * 0.01f);
        }
    }
    // 0.01 + 0.04 (59/60)^n <= 0.0105 first at n = 261.
    EXPECT_EQ(frames, 261);
    EXPECT_LE(density, 1.05f * 0.01f);
    EXPECT_GT(fog().colour.r, 0.79f);
    EXPECT_FLOAT_EQ(fog().colour.a, 1.0f);
    Step();
    EXPECT_FLOAT_EQ(fog().density, density);  // over: nothing changes any more
}

TEST_F(FogTriggerTest, AFastZoneReachesItsTargetInOneFrameAndKeepsGoing) {
    // 100 times 1/60 s is a share of about 1.67, yet the fog has to land on the target and not run
    // past it.
    b.changeTimeSpeed = 100.0f;
    MoveTo(player, {20.0f, 0.0f, 0.0f});
    Step(1.0 / 60.0);
    EXPECT_EQ(fog().colour, Colour(0.2f, 0.1f, 0.1f, 0.5f));
    EXPECT_FLOAT_EQ(fog().density, 0.1f);
    // Exactly on the target is not within the band: the fade goes on, changing nothing.
    EXPECT_TRUE(b.isColorChange);
    Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(fog().density, 0.1f);
}

TEST_F(FogTriggerTest, EnteringAThenBThenAAgainLeavesOnlyAFading) {
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    MoveTo(player, {20.0f, 0.0f, 0.0f});
    EXPECT_FALSE(a.isColorChange);
    EXPECT_TRUE(b.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.Get(), &b);
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(a.isColorChange);
    EXPECT_FALSE(b.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.Get(), &a);
    const float before = fog().density;
    Step();
    EXPECT_LT(fog().density, before);  // toward A's 0.01
}

TEST_F(FogTriggerTest, ReenteringTheActiveZoneStopsItsFade) {
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a.isColorChange);
    // The player has to leave first, since the zone reacts to an entry and not to standing inside.
    MoveTo(player, {10.0f, 0.0f, 0.0f});
    EXPECT_TRUE(a.isColorChange);  // leaving changes nothing
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(a.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.Get(), &a);
}

TEST_F(FogTriggerTest, OnlyThePlayerStartsAFadeAndStopUpdateFogEndsOne) {
    SceneObject& car = Mover("car", "AICars", {10.0f, 0.0f, 10.0f});
    MoveTo(car, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(a.isColorChange);
    MoveTo(player, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a.isColorChange);
    a.StopUpdateFog();
    const float before = fog().density;
    Step();
    EXPECT_FLOAT_EQ(fog().density, before);
}

}  // namespace
}  // namespace silkline::testing

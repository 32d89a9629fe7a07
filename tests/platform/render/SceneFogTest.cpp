/*
 * Checks the fog's formula, its off state and its place in the runtime. Visibility turns a
 * distance into the share of a surface's colour that remains, Apply blends the rest towards the
 * fog colour, and Current and Of reach the one fog that belongs to a runtime.
 */
#include "platform/render/SceneFog.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class SceneFogTest : public PlatformTest {};

TEST_F(SceneFogTest, ExponentialSquaredWithDistance) {
    SceneFog fog;
    fog.density = 0.1f;
    struct Case {
        float distance;
        float visibility;
    };
    // Visibility is exp(-(density x distance)^2): 0.1 x 5 = 0.5, squared 0.25.
    const Case cases[] = {{0.0f, 1.0f},
                          {5.0f, std::exp(-0.25f)},
                          {10.0f, std::exp(-1.0f)},
                          {40.0f, std::exp(-16.0f)}};
    for (const Case& c : cases)
        EXPECT_NEAR(fog.Visibility(c.distance), c.visibility, 1e-6f) << c.distance;
}

TEST_F(SceneFogTest, DensityZeroIsNoFogAtAnyDistance) {
    SceneFog fog;
    fog.colour = Colour(1, 0, 0);
    for (float density : {0.0f, -1.0f}) {
        fog.density = density;
        EXPECT_FALSE(fog.IsOn());
        EXPECT_EQ(fog.Visibility(1e6f), 1.0f);
        EXPECT_EQ(fog.Apply(Colour(0, 0, 1), 1e6f), Colour(0, 0, 1));
    }
}

TEST_F(SceneFogTest, FarSurfacesTakeTheFogColourScaledByItsAlpha) {
    SceneFog fog;
    fog.density = 0.05f;
    fog.colour = Colour(0.8f, 0.6f, 0.4f, 1.0f);
    // At 500 units the exponent is -625, so nothing of the surface's colour remains, but its own
    // alpha must.
    Colour far = fog.Apply(Colour(0, 0, 0, 0.5f), 500.0f);
    EXPECT_NEAR(far.r, 0.8f, 1e-5f);
    EXPECT_NEAR(far.b, 0.4f, 1e-5f);
    EXPECT_EQ(far.a, 0.5f);
    // Alpha weakens the fog colour: 0.8 x 0.5 = 0.4.
    fog.colour.a = 0.5f;
    EXPECT_NEAR(fog.Apply(Colour(0, 0, 0), 500.0f).r, 0.4f, 1e-5f);
}

TEST_F(SceneFogTest, TheScenesFogIsReadAndWrittenThroughTheRuntime) {
    SceneFog::Current().density = 0.02f;
    SceneFog::Current().colour = Colour(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(SceneFog::Of(runtime()).density, 0.02f);
    EXPECT_EQ(SceneFog::Of(runtime()).colour, Colour(0.1f, 0.2f, 0.3f, 0.4f));
    // A new runtime starts without fog.
    Restart();
    EXPECT_EQ(SceneFog::Current().density, 0.0f);
}

}  // namespace
}  // namespace silkline::testing

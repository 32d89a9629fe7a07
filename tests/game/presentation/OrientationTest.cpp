/*
 * Checks that the Orientation component turns the screen to portrait and allows portrait
 * autorotation.
 */
#include "game/presentation/Orientation.h"

#include <gtest/gtest.h>

#include "platform/screen/DeviceScreen.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class OrientationTest : public PlatformTest {};

TEST_F(OrientationTest, ItsSceneStartsInPortrait) {
    DeviceScreen& screen = DeviceScreen::Current();
    // Both settings start out opposite to the expected result. The check before Step shows that
    // adding the component changes nothing until a frame runs.
    screen.SetOrientation(ScreenOrientation::LandscapeLeft);
    screen.SetAutorotateToPortrait(false);
    runtime().CreateObject("Orientation").Add<Orientation>();
    EXPECT_EQ(screen.Orientation(), ScreenOrientation::LandscapeLeft);
    Step();
    EXPECT_EQ(screen.Orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(screen.IsPortrait());
    EXPECT_TRUE(screen.AutorotateToPortrait());
}

}  // namespace
}  // namespace silkline::testing

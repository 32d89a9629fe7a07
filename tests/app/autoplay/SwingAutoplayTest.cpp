#include "app/autoplay/SwingAutoplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "platform/render/SceneFog.h"
#include "platform/screen/DeviceScreen.h"
#include "scenes/GameScenes.h"
#include "scenes/minigames/swing/SwingContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/StateHash.h"

namespace silkline::testing {
namespace {

using ::testing::HasSubstr;

class SwingAutoplayTest : public PlatformTest {
protected:
    std::string Play() {
        store().SetInt("shopcurrency", 1000);
        RegisterGameScenes(runtime());
        std::ostringstream out;
        AutoplayDriver driver(runtime(), out);
        PlaySwing(driver);
        return out.str();
    }
};

// The swing as `silkline --headless` plays it at 60 frames a second.
TEST_F(SwingAutoplayTest, SwingsCatchesWalksThroughTheHazeAndKnocksTheCrates) {
    const std::string text = Play();
    EXPECT_THAT(text, HasSubstr("Web swing, from the flight's carousel\n"
                                "  Balance 1000; fog density 0.0040, colour (0.72, 0.78, 0.86)\n"
                                "  Web at the tower struck (9.00, 10.00, -84.00)\n"
                                "  Pull ended at (7.00, 10.00, -84.00); clinging at (7.00, 10.00, "
                                "-84.00)\n"
                                "  Web at the road struck (0.00, 0.02, -70.00)\n"
                                "  Pull ended at (0.00, 0.77, -70.00); standing at (0.00, 0.92, "
                                "-70.00)\n"
                                "  Caught Bandit 1 (Caught): +300, balance 1300\n"))
        << text;
    EXPECT_THAT(text, HasSubstr("  Into the Haze at (0.00, 0.92, -40.")) << text;
    EXPECT_THAT(text, HasSubstr("  Five seconds on, the crate is gone\n")) << text;
    EXPECT_THAT(text, HasSubstr("  Balance 1300\n")) << text;
}

// The session above, hashed at its end: where the player and the view are, the fog, where the
// web struck last, the balance, and every loose object, bandit and car of the city (what the
// physics world did with them). Bullet gives the same result for the same inputs and step, so a
// change of any of these changes the hash.
TEST_F(SwingAutoplayTest, TheScriptedSessionEndsInTheGoldenState) {
    Play();
    const std::optional<SwingContent> found = SceneContent<SwingContent>::Find(runtime());
    ASSERT_TRUE(found);
    const SwingContent& swing = *found;
    StateHash hash;
    auto mixPose = [&](const Ref<SceneObject>& object) {
        const bool there = static_cast<bool>(object);
        hash.Mix(&there, sizeof there);
        if (!there) return;
        const Vector3 at = object->Position();
        const Quaternion facing = object->Rotation();
        hash.Mix(&at, sizeof at);
        hash.Mix(&facing, sizeof facing);
    };
    mixPose(swing.player);
    mixPose(swing.head);
    const SceneFog& fog = SceneFog::Current();
    hash.Mix(&fog.colour, sizeof fog.colour);
    hash.Mix(&fog.density, sizeof fog.density);
    hash.Mix(&swing.web->to, sizeof swing.web->to);
    const int32_t balance = swing.launcher->economy->currency;
    hash.Mix(&balance, sizeof balance);
    for (const auto& loose : swing.city.looseObjects)
        mixPose(loose ? Ref<SceneObject>(loose->Object()) : Ref<SceneObject>());
    for (const auto& bandit : swing.city.bandits) {
        mixPose(Ref<SceneObject>(bandit->Object()));
        hash.Mix(bandit->Anim->CurrentState().data(), bandit->Anim->CurrentState().size());
    }
    for (const auto& car : swing.city.cars)
        mixPose(car);
    EXPECT_EQ(balance, 1300);
    EXPECT_EQ(hash.Value(), 12550059651030229298ull) << "golden value";
}

// The autoplay comes to the swing from the portrait hub; "game" is played in landscape, as its
// buttons turn the screen for it, and the window takes that shape.
TEST_F(SwingAutoplayTest, PlaysTheSwingInLandscape) {
    DeviceScreen::Current().SetOrientation(ScreenOrientation::Portrait);
    Play();
    EXPECT_FALSE(DeviceScreen::Current().IsPortrait());
}

TEST_F(SwingAutoplayTest, SaysSoWithoutTheLandscapeScene) {
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    PlaySwing(driver);
    EXPECT_THAT(out.str(), HasSubstr("The web swing is not on the flight's screens\n"));
}

}  // namespace
}  // namespace silkline::testing

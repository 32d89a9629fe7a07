#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/SwingMoves.h"
#include "platform/render/ImageFile.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/minigames/swing/SwingContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/support/drawing/DrawingTest.h"

namespace silkline::testing {
namespace {

// What the player sees of the swing in a landscape window, drawn offscreen. With
// SILKLINE_SCREENSHOT_DIR set, each view is also written there as a PNG to look at.
class SwingDrawingTest : public DrawingTest {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;

    static void SetUpTestSuite() { OpenWindow(2 * kWidth, 2 * kHeight); }

    // "game" in landscape, on the flight's carousel.
    SwingContent Load() {
        RegisterGameScenes(runtime());
        runtime().LoadScene(kGameScene);
        Step();
        DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
        return *SceneContent<SwingContent>::Find(runtime());
    }
    // Into the swing by touch, as a player goes in from the flight's carousel.
    SwingContent Enter() {
        SwingContent swing = Load();
        runtime().Tap(*swing.carouselEntry);
        Step();
        runtime().Tap(*swing.touchButton);
        Step();
        moves.emplace(driver, swing);
        return swing;
    }
    // A web shot at `target`, and the frames of the pull it starts.
    void SwingTo(const Vector3& target) {
        moves->LookAt(target);
        moves->Fire();
        moves->WaitForPull();
    }

    // Draws the frame as the window would, keeps its pixels, and writes them out when asked:
    // at twice the size then, to be looked at.
    void Take(const std::string& name, int scale = Scale()) {
        const int width = kWidth * scale, height = kHeight * scale;
        DrawWindow(width, height);
        if (const char* dir = std::getenv("SILKLINE_SCREENSHOT_DIR")) {
            ImageFile::WritePng(std::filesystem::path(dir) / ("swing_" + name + ".png"), width,
                                height, pixels_);
        }
    }
    // A point of the view, each 0..1 from the top left.
    Colour At(float x, float y) const {
        const int px = std::min(width_ - 1, static_cast<int>(x * static_cast<float>(width_)));
        const int py = std::min(height_ - 1, static_cast<int>(y * static_cast<float>(height_)));
        return Pixel(px, py);
    }
    // How many pixels of the box (0..1 from the top left) pass the test.
    template <class Test>
    int Count(float x0, float y0, float x1, float y1, Test test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * height_); y < static_cast<int>(y1 * height_); ++y) {
            for (int x = static_cast<int>(x0 * width_); x < static_cast<int>(x1 * width_); ++x)
                n += test(Pixel(x, y)) ? 1 : 0;
        }
        return n;
    }
    static int Scale() { return std::getenv("SILKLINE_SCREENSHOT_DIR") ? 2 : 1; }
    static bool WebWhite(const Colour& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

    std::ostringstream said;
    AutoplayDriver driver{runtime(), said};
    // A player's hands on the controls, once in.
    std::optional<SwingMoves> moves;
};

TEST_F(SwingDrawingTest, TheWayInSitsOnTheFlightsCarouselAndAsksForAMode) {
    SwingContent swing = Load();
    Take("carousel");
    // The red "Web swing" button at the bottom left, (-620, -400) of the 1920 x 1080 canvas.
    // Right of the figure on its face.
    const Colour entry = At(0.5f - 620.0f / 1920.0f + 0.016f, 0.5f + 400.0f / 1080.0f - 0.01f);
    EXPECT_TRUE(entry.r > 0.55f && entry.r > entry.b + 0.2f) << Describe(entry);
    runtime().Tap(*swing.carouselEntry);
    Step();
    Take("modes");
    // The panel's shade over the city, with the touch mode's green button on the left.
    const Colour touch = At(0.5f - 450.0f / 1920.0f - 0.05f, 0.5f - 20.0f / 1080.0f);
    EXPECT_TRUE(touch.g > touch.r && touch.g > touch.b) << Describe(touch);
}

TEST_F(SwingDrawingTest, UpTheRoadBetweenTheTowersWithTheControlsOnTop) {
    SwingContent swing = Enter();
    RunFor(0.5);
    Take("street");
    // Sky above the road between the towers (below the view frame's edge), asphalt below the
    // crosshair, the red fire button at the bottom right, and towers to both sides.
    const Colour sky = At(0.5f, 0.2f);
    EXPECT_TRUE(sky.b > sky.r && sky.b > 0.5f) << "sky " << Describe(sky);
    const Colour road = At(0.5f, 0.9f);
    EXPECT_LT((road.r + road.g + road.b) / 3.0f, 0.45f) << "road " << Describe(road);
    const Colour fire = At(0.92f, 0.78f);
    EXPECT_TRUE(fire.r > 0.6f && fire.g < 0.45f) << "fire button " << Describe(fire);
    const Colour left = At(0.12f, 0.35f), right = At(0.88f, 0.35f);
    EXPECT_FALSE(left == sky) << "a tower on the left " << Describe(left);
    EXPECT_FALSE(right == sky) << "a tower on the right " << Describe(right);
}

TEST_F(SwingDrawingTest, AWebRunsFromTheHandToTheTower) {
    SwingContent swing = Enter();
    moves->LookAt({9.0f, 10.0f, -84.0f});
    moves->Fire();
    driver.Frames(8);
    Take("web");
    // The white line crosses the lower right quarter, between the hand and the middle.
    EXPECT_GT(Count(0.5f, 0.5f, 0.8f, 0.9f, WebWhite), 6) << "the web line";
}

TEST_F(SwingDrawingTest, ACaughtBanditWearsTheWeb) {
    SwingContent swing = Enter();
    SwingTo({9.0f, 10.0f, -84.0f});
    SwingTo({0.0f, 0.02f, -64.0f});
    driver.Frames(30);
    const Vector3 bandit = swing.city.streetBandit->Object().Position();
    moves->LookAt(bandit);
    Take("bandit");
    const int before = Count(0.42f, 0.3f, 0.58f, 0.7f, WebWhite);
    moves->Fire();
    driver.Frames(20);
    Take("caught");
    EXPECT_GT(Count(0.42f, 0.3f, 0.58f, 0.7f, WebWhite), before + 10) << "strands on him";
}

TEST_F(SwingDrawingTest, InsideTheHazeTheStreetAndTheSkyFadeIntoIt) {
    SwingContent swing = Enter();
    SwingTo({0.0f, 0.02f, -70.0f});
    moves->LookAt({0.0f, 4.0f, 60.0f});
    const Colour fog = swing.city.hazeZone->fogColor;
    // How far the view up the street is from the haze's colour, on average.
    auto away = [&] {
        float sum = 0.0f;
        int n = 0;
        for (float x = 0.3f; x < 0.7f; x += 0.02f) {
            for (float y = 0.05f; y < 0.5f; y += 0.02f) {
                const Colour c = At(x, y);
                sum += std::fabs(c.r - fog.r) + std::fabs(c.g - fog.g) + std::fabs(c.b - fog.b);
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    };
    Take("before_haze");
    const float before = away();
    const Colour clearSky = At(0.5f, 0.15f);
    moves->Walk(1.0f, 20.0, [&] { return swing.player->Position().z > -33.0f; });
    moves->LookAt({0.0f, 4.0f, 60.0f});
    driver.Frames(60);
    Take("haze");
    EXPECT_LT(away(), 0.7f * before);
    const Colour hazySky = At(0.5f, 0.15f);
    EXPECT_LT(std::fabs(hazySky.b - fog.b), std::fabs(clearSky.b - fog.b))
        << Describe(clearSky) << " -> " << Describe(hazySky) << " toward " << Describe(fog);
}

TEST_F(SwingDrawingTest, InTheViewerEachEyeSeesTheStreetAndTheReticle) {
    // The phone upright in the viewer, in front of the eyes.
    Gyroscope::Current().Scripted()->SetAttitude(Quaternion::AngleAxis(90.0f, Vector3::Right()));
    SwingContent swing = Load();
    runtime().Tap(*swing.carouselEntry);
    Step();
    runtime().Tap(*swing.cardboardButton);
    RunFor(0.5);
    // Full size: each eye has half the width, and the reticle is thin.
    Take("viewer", 2);
    // The reticle's white at the middle of each half, and the sky above it.
    for (float eye : {0.25f, 0.75f}) {
        EXPECT_GT(Count(eye - 0.04f, 0.42f, eye + 0.04f, 0.58f, WebWhite), 3) << "eye at " << eye;
        const Colour sky = At(eye, 0.2f);
        EXPECT_TRUE(sky.b > sky.r && sky.b > 0.4f) << "sky " << Describe(sky);
    }

    // Looking down a third of a right angle: the green move button above the reticle, the blue
    // way back just below it, in the middle of each eye's view.
    Gyroscope::Current().Scripted()->SetAttitude(Quaternion::AngleAxis(58.0f, Vector3::Right()));
    RunFor(0.5);
    Take("viewer_down", 2);
    auto green = [](const Colour& c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; };
    auto blue = [](const Colour& c) { return c.b > c.r + 0.3f && c.b > c.g + 0.1f; };
    for (float eye : {0.25f, 0.75f}) {
        EXPECT_GT(Count(eye - 0.04f, 0.34f, eye + 0.04f, 0.44f, green), 40) << "eye at " << eye;
        EXPECT_GT(Count(eye - 0.04f, 0.54f, eye + 0.04f, 0.64f, blue), 40) << "eye at " << eye;
    }
}

}  // namespace
}  // namespace silkline::testing

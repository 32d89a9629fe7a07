#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/minigames/flight/DD_Game.h"
#include "platform/core/FrameTime.h"
#include "platform/opengl/FontAtlas.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/window/AdOverlay.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/minigames/swing/SwingContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/support/drawing/DrawingTest.h"

namespace silkline::testing {
namespace {

// The screens of "game" in a landscape window, as the renderer lays them out with its own font:
// on each, everything the player can see sits apart from everything else and inside the window,
// clear of the ad banner's strip at the bottom. A caption on its own control is the one overlap
// that is meant, and what lies under a full-screen cover (a shade, the black of the crash) is
// covered on purpose.
class FlightScreensDrawingTest : public DrawingTest {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    struct Box {
        std::string name;
        Ref<SceneObject> object;
        float x0, y0, x1, y1;
    };

    void SetUp() override {
        DrawingTest::SetUp();
        DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
        DeviceScreen::Current().SetSize(kWidth, kHeight);
        RegisterGameScenes(runtime());
        runtime().LoadScene(kGameScene);
        Step();
        flight = *SceneContent<FlightContent>::Find(runtime());
        swing = *SceneContent<SwingContent>::Find(runtime());
    }

    static std::string PathOf(const SceneObject& object) {
        std::string path = object.Name();
        for (Ref<SceneObject> up = object.Parent(); up; up = up->Parent())
            path = up->Name() + "/" + path;
        return path;
    }
    static bool Within(const SceneObject& object, const SceneObject& ancestor) {
        return &object == &ancestor || object.IsDescendantOf(ancestor);
    }

    // What is drawn, where, from the topmost full-screen cover up.
    std::vector<Box> Visible() {
        const CanvasLayout layout = CanvasLayout::Build(runtime(), kWidth, kHeight);
        const FontAtlas& font = renderer().Font();
        std::vector<Box> boxes;
        for (const CanvasLayout::Item& item : layout.Items()) {
            float width = item.width, height = item.height;
            if (const Sprite* sprite = item.AsSprite()) {
                if (sprite->colour.a * sprite->Alpha() <= 0.0f) continue;
                if (width >= kWidth && height >= kHeight) {
                    boxes.clear();
                    continue;
                }
            } else if (const Label* label = item.AsLabel()) {
                if (label->text.empty() || label->colour.a <= 0.0f) continue;
                height = label->fontSize * item.scale;
                width = font.Measure(label->text, height);
                if (item.width > 0.0f && width > item.width) {
                    height *= item.width / width;
                    width = item.width;
                }
            } else {
                continue;
            }
            const float left =
                item.AsLabel() && item.AsLabel()->alignment == Label::Alignment::Left ? item.centreX
                : item.AsLabel() && item.AsLabel()->alignment == Label::Alignment::Right
                    ? item.centreX - width
                    : item.centreX - width * 0.5f;
            boxes.push_back({PathOf(*item.object), item.object, left, item.centreY - height * 0.5f,
                             left + width, item.centreY + height * 0.5f});
        }
        return boxes;
    }

    // One line per fault: two things on top of each other, or something cut off or under the
    // banner.
    std::vector<std::string> Faults() {
        const std::vector<Box> boxes = Visible();
        const AdOverlay::Strip banner = AdOverlay::BannerStrip(kWidth, kHeight);
        std::vector<std::string> faults;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            if (a.x0 < 0.0f || a.y0 < 0.0f || a.x1 > kWidth || a.y1 > kHeight)
                faults.push_back(a.name + " is cut off by the window's edge");
            if (a.x1 > banner.x0 && a.x0 < banner.x1 && a.y1 > banner.y0)
                faults.push_back(a.name + " is under the banner");
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                if (Within(*b.object, *a.object) || Within(*a.object, *b.object)) continue;
                if (a.x1 > b.x0 && b.x1 > a.x0 && a.y1 > b.y0 && b.y1 > a.y0)
                    faults.push_back(a.name + " overlaps " + b.name);
            }
        }
        return faults;
    }

    // Where the swing's hand lands on the screen: the box round its meshes' corners as the
    // swing's camera sees them.
    Box HandOnScreen() {
        Box box{"the hand", swing.hand, kWidth, kHeight, 0.0f, 0.0f};
        for (const MeshDrawable* mesh : swing.hand->FindAllInChildren<MeshDrawable>()) {
            const Vector3 low = mesh->mesh->BoundsMin(), high = mesh->mesh->BoundsMax();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 local(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                    corner & 4 ? high.z : low.z);
                const Vector3 at =
                    swing.camera->WorldToViewportPoint(mesh->Object().TransformPoint(local));
                box.x0 = std::min(box.x0, at.x * kWidth);
                box.x1 = std::max(box.x1, at.x * kWidth);
                box.y0 = std::min(box.y0, (1.0f - at.y) * kHeight);
                box.y1 = std::max(box.y1, (1.0f - at.y) * kHeight);
            }
        }
        return box;
    }

    void Tap(const Ref<SceneObject>& control) {
        ASSERT_TRUE(control && control->IsShown());
        runtime().Tap(*control);
        Step();
    }

    FlightContent flight;
    SwingContent swing;
};

TEST_F(FlightScreensDrawingTest, TheCarouselKeepsEverythingApart) {
    ASSERT_TRUE(flight.select->selectContainer->IsShown());
    ASSERT_TRUE(swing.carouselEntry->IsShown());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(FlightScreensDrawingTest, TheControlChoiceKeepsEverythingApart) {
    Tap(flight.flyButton);
    ASSERT_TRUE(flight.select->controlContainer->IsShown());
    ASSERT_TRUE(swing.controlChoiceEntry->IsShown());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(FlightScreensDrawingTest, GameOverKeepsEverythingApart) {
    Tap(flight.flyButton);
    Tap(flight.touchButton);
    for (int frame = 0; frame < 60 * 30 && flight.game->gameState != GameState::Ended; ++frame)
        Step();
    ASSERT_EQ(flight.game->gameState, GameState::Ended);
    RunFor(2.0);  // the reward fades in
    ASSERT_TRUE(swing.gameOverEntry->IsShown());
    ASSERT_FALSE(flight.scoreLabel->Text().empty());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(FlightScreensDrawingTest, TheSwingsScreensKeepEverythingApart) {
    Tap(swing.carouselEntry);
    ASSERT_TRUE(swing.modePanel->IsShown());
    EXPECT_EQ(Faults(), std::vector<std::string>{}) << "the mode choice";
    Tap(swing.touchButton);
    ASSERT_TRUE(swing.fireButton->IsShown());
    EXPECT_EQ(Faults(), std::vector<std::string>{}) << "the swing by touch";
    // The hand is drawn in the world, low on the right: no writing crosses it. The fire button
    // is its own and may sit by it.
    const Box hand = HandOnScreen();
    ASSERT_LT(hand.x0, hand.x1);
    for (const Box& b : Visible()) {
        if (!b.object->Find<Label>() || Within(*b.object, *swing.fireButton)) continue;
        EXPECT_FALSE(hand.x1 > b.x0 && b.x1 > hand.x0 && hand.y1 > b.y0 && b.y1 > hand.y0)
            << b.name << " crosses the hand";
    }
}

}  // namespace
}  // namespace silkline::testing

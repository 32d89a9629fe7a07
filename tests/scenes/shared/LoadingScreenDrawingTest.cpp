#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/opengl/GlRenderer.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneContent.h"
#include "scenes/game1/LevelSelectionContent.h"
#include "scenes/shared/LoadingScreenContent.h"
#include "tests/support/DrawingTest.h"

namespace silkline::testing {
namespace {

// What the player sees of the loading overlay in a window of either shape.
class LoadingScreenDrawingTest : public DrawingTest {
protected:
    struct Shot {
        int width;
        int height;
        std::vector<uint8_t> pixels;
        Colour At(int x, int y) const {
            const size_t at = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4u;
            return {pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, 1.0f};
        }
    };
    Shot Take(int width, int height) {
        DeviceScreen::Current().SetSize(width, height);
        renderer().Render(runtime(), width, height);
        return {width, height, GlRenderer::ReadPixels(width, height)};
    }
    // The four corners and the edges' middles: all of the window, not only the canvas.
    static std::vector<std::pair<int, int>> Rim(const Shot& shot) {
        const int w = shot.width - 1;
        const int h = shot.height - 1;
        return {{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, 0}, {w / 2, h}, {0, h / 2}, {w, h / 2}};
    }
};

TEST_F(LoadingScreenDrawingTest, TheOverlayCoversTheWholeWindowInBothShapesAndTheHubOtherwise) {
    RegisterGameScenes(runtime());
    runtime().LoadScene(kGame1Scene);
    Step();
    const LevelSelectionContent hub = *SceneContent<LevelSelectionContent>::Find(runtime());
    const LoadingScreenContent loading = *SceneContent<LoadingScreenContent>::Find(runtime());
    const Colour cover = loading.overlay->Find<Sprite>()->colour;
    const Colour card = hub.items[0]->Find<Sprite>()->colour;

    // The hub: the first card's colour in the upper part of a portrait window, left of its
    // title.
    Shot hubShot = Take(72, 128);
    EXPECT_TRUE(Near(hubShot.At(22, 23), card)) << Describe(hubShot.At(22, 23));

    runtime().Tap(*hub.play3DButton);
    while (!loading.overlay->IsShown())
        Step();
    // Where the card would show: the hub's canvas keeps its shape, centred in either window.
    struct Shape {
        int width;
        int height;
        int cardX;
        int cardY;
    };
    for (const Shape& shape : {Shape{72, 128, 22, 23}, Shape{128, 72, 56, 13}}) {
        SCOPED_TRACE(shape.width);
        Shot shot = Take(shape.width, shape.height);
        for (const auto& [x, y] : Rim(shot))
            EXPECT_TRUE(Near(shot.At(x, y), cover))
                << x << "," << y << " " << Describe(shot.At(x, y));
        EXPECT_TRUE(Near(shot.At(shape.cardX, shape.cardY), cover)) << "the card shows through";
    }
}

}  // namespace
}  // namespace silkline::testing

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/opengl/GlRenderer.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/hub/LoadingScreenContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/support/drawing/DrawingTest.h"

namespace silkline::testing {
namespace {

// What the player sees of the loading overlay in a window of either shape.
class LoadingScreenDrawingTest : public DrawingTest {
protected:
    // The four corners and the edges' middles of the last picture: all of the window, not only
    // the canvas.
    std::vector<std::pair<int, int>> Rim() const {
        const int w = width_ - 1;
        const int h = height_ - 1;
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
    DrawWindow(72, 128);
    EXPECT_TRUE(Near(Pixel(22, 23), card)) << Describe(Pixel(22, 23));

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
        DrawWindow(shape.width, shape.height);
        for (const auto& [x, y] : Rim())
            EXPECT_TRUE(Near(Pixel(x, y), cover)) << x << "," << y << " " << Describe(Pixel(x, y));
        EXPECT_TRUE(Near(Pixel(shape.cardX, shape.cardY), cover)) << "the card shows through";
    }
}

}  // namespace
}  // namespace silkline::testing

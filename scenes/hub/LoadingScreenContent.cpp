#include "scenes/hub/LoadingScreenContent.h"

#include "platform/core/Runtime.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

namespace {

// A square canvas keeps the label the same size in either orientation; the cover reaches far past
// it, so that it fills a window of any shape.
constexpr float kReferenceSide = 1080.0f;
constexpr float kCoverSize = 4000.0f;
// Over every other canvas of any scene.
constexpr int kSortingOrder = 1000;

}  // namespace

LoadingScreenContent BuildLoadingScreenContent(Runtime& runtime) {
    LoadingScreenContent content;
    SceneObject& root = runtime.CreateObject("Loading screen");
    content.root = Ref<SceneObject>(root);
    ScreenCanvas& canvas = root.Add<ScreenCanvas>();
    canvas.referenceWidth = kReferenceSide;
    canvas.referenceHeight = kReferenceSide;
    canvas.sortingOrder = kSortingOrder;

    SceneObject& overlay = runtime.CreateObject("Loading overlay", &root);
    Sprite& cover = overlay.Add<Sprite>();
    cover.colour = Colour(0.05f, 0.06f, 0.10f, 1.0f);
    cover.width = kCoverSize;
    cover.height = kCoverSize;
    // The scene behind is on its way out: touches stop here.
    TouchArea& blocker = overlay.Add<TouchArea>();
    blocker.width = kCoverSize;
    blocker.height = kCoverSize;
    content.overlay = Ref<SceneObject>(overlay);

    SceneObject& text = runtime.CreateObject("Loading label", &overlay);
    Label& label = text.Add<Label>();
    label.fontSize = 64.0f;
    content.label = Ref<Label>(label);

    LoadingScreen& screen = root.Add<LoadingScreen>();
    screen.dontDestroy = true;
    screen.loadingScreen = content.overlay;
    screen.loadingLabel = content.label;
    content.screen = Ref<LoadingScreen>(screen);

    root.Add<SceneContent<LoadingScreenContent>>().content = content;
    return content;
}

}  // namespace silkline

#include "scenes/shared/LoadingScreenContent.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "scenes/SceneContent.h"

namespace silkline {

namespace {

// Square, as wide as the long side of either canvas, so one overlay covers portrait and
// landscape alike.
constexpr float kCoverSize = 1920.0f;

}  // namespace

LoadingScreenContent BuildLoadingScreenContent(Runtime& runtime) {
    LoadingScreenContent content;
    SceneObject& root = runtime.CreateObject("Loading screen");
    content.root = Ref<SceneObject>(root);

    SceneObject& overlay = runtime.CreateObject("Loading overlay", &root);
    Sprite& cover = overlay.Add<Sprite>();
    cover.colour = Colour(0.05f, 0.06f, 0.10f, 1.0f);
    cover.width = kCoverSize;
    cover.height = kCoverSize;
    // Touches meant for the scene behind stop here while it is being replaced.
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

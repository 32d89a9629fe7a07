#include "scenes/GameScenes.h"

#include "platform/core/Runtime.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScene.h"

namespace silkline {

namespace {

// The platform's own minimum: the new scene is built at the end of a later frame.
constexpr uint64_t kMinimumSceneLoadFrames = 2;

}  // namespace

void RegisterGameScenes(Runtime& runtime) {
    RegisterGame1Scene(runtime);
    RegisterGameScene(runtime);
    runtime.SetSceneLoadDuration(kMinimumSceneLoadFrames, kMinimumSceneLoadSeconds);
}

}  // namespace silkline

#pragma once

#include "game/presentation/LoadingScreen.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

class Runtime;

// The loading overlay that every scene carries a copy of. The first copy lives for the whole
// run; the copies that arrive with later scenes destroy themselves as they are created, so
// SceneContent<LoadingScreenContent>::Find always gives the one in use.
struct LoadingScreenContent {
    // A root that outlives scene loads.
    Ref<SceneObject> root;
    Ref<LoadingScreen> screen;
    // Switched on while a scene loads; it covers the screen in either orientation.
    Ref<SceneObject> overlay;
    Ref<Label> label;
};

// Builds the scene's loading screen, on a canvas of its own over every other. Call it last in a
// scene builder.
LoadingScreenContent BuildLoadingScreenContent(Runtime& runtime);

}  // namespace silkline

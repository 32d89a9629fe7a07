#pragma once

#include "game/presentation/LoadLevelOnClickAsync.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "scenes/game/CarriedIndexDisplay.h"

namespace silkline {

class Runtime;

// What the landscape scene "game" shows on arrival, for the autoplay and tests: the level that
// the selection screen sent along, and the way back to "game 1". The flight takes its place.
struct ArrivalContent {
    Ref<SceneObject> root;
    Ref<CarriedIndexDisplay> display;
    Ref<Label> label;
    // Back to "game 1", turning the screen to portrait first.
    Ref<SceneObject> backButton;
    Ref<LoadLevelOnClickAsync> back;
};

ArrivalContent BuildArrivalContent(Runtime& runtime);

}  // namespace silkline

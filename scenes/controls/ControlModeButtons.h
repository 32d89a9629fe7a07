#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

// The choice of how to play a part of "game", the same for the flight and the swing: touch,
// gyroscope and cardboard side by side, each a picture to tap with its name under it.
struct ControlModeButtons {
    Ref<SceneObject> touch;
    Ref<SceneObject> gyroscope;
    Ref<SceneObject> cardboard;
};

ControlModeButtons BuildControlModeButtons(Runtime& runtime, SceneObject& panel);

// The note under the choice on a device without a gyroscope; it comes hidden.
Label& BuildNoGyroscopeNote(Runtime& runtime, SceneObject& panel);

}  // namespace silkline

#pragma once

#include "platform/core/Component.h"

namespace silkline {

class Runtime;

// The touch screen's way into the UI. A scene that has one lets touches (the mouse, in the
// window) reach its controls only while one of them is active, so that the head-mounted viewer's
// gaze can take over the UI when the scene hides it. A scene without any takes touches always.
class TouchInputSystem : public Component {
public:
    static bool AcceptsTouches(const Runtime& runtime);
};

}  // namespace silkline

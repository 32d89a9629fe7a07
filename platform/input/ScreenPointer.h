#pragma once

#include "platform/core/Vector3.h"

namespace silkline {

class Runtime;

// Where the player's finger (the mouse, in the window) is on the screen, in UI units of the
// canvas, the units in which touch areas are laid out. Presses and clicks say *that* an object
// was touched; this says *where*, for controls that follow a drag. The window host moves it;
// tests and the autoplay move it by hand.
class ScreenPointer {
public:
    static ScreenPointer& Current();
    static ScreenPointer& Of(Runtime& runtime);

    Vector3 Position() const { return position_; }
    void MoveTo(const Vector3& position) { position_ = {position.x, position.y, 0.0f}; }

private:
    Vector3 position_;
};

}  // namespace silkline

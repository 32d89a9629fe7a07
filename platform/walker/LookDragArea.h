#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace silkline {

// A part of the screen that turns a first-person view when a finger (the mouse, in the window)
// drags across it. Put it on an object with a touch area; a walker that is told to turn from its
// look input takes the drag from here. The drag is measured on the screen pointer, in UI units.
class LookDragArea : public Component {
public:
    bool IsHeld() const { return held_; }
    // The drag since the last call, in UI units (x right, y up), and starts counting afresh.
    Vector3 TakeDrag();

protected:
    void OnPress(bool down) override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Follow();

    bool held_ = false;
    Vector3 last_;
    Vector3 drag_;
};

}  // namespace silkline

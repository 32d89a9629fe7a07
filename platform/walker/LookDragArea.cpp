#include "platform/walker/LookDragArea.h"

#include "platform/input/ScreenPointer.h"

namespace silkline {

Vector3 LookDragArea::TakeDrag() {
    Follow();
    Vector3 drag = drag_;
    drag_ = Vector3::Zero();
    return drag;
}

void LookDragArea::OnPress(bool down) {
    Follow();
    held_ = down;
    // A new press starts where the finger lands: no jump from where the last one let go.
    last_ = ScreenPointer::Current().Position();
}

void LookDragArea::OnFrame() {
    Follow();
}

void LookDragArea::OnDisabled() {
    held_ = false;
    drag_ = Vector3::Zero();
}

void LookDragArea::Follow() {
    if (!held_) return;
    Vector3 now = ScreenPointer::Current().Position();
    drag_ += now - last_;
    last_ = now;
}

}  // namespace silkline

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace silkline {

// Turns the pointer notifications its object receives into events the scene binds operations
// to: a hovering pointer (the viewer's gaze) coming onto the object and leaving it, and a press
// going down and coming up. For clicks there is the Button.
//
// Designer wiring: events.onEnter.Subscribe(&controller, &Controller::Operation).
class PointerEvents : public Component {
public:
    Event<> onEnter;
    Event<> onExit;
    Event<> onDown;
    Event<> onUp;

    // The pointer is on the object now (between an enter and its exit).
    bool IsHovered() const { return hovered_; }

protected:
    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPress(bool down) override;
    void OnDisabled() override { hovered_ = false; }

private:
    bool hovered_ = false;
};

}  // namespace silkline

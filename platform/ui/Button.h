#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace silkline {

// A clickable control. The touch itself is caught by a TouchArea on the same object; the button
// turns the click into its onClick event while it is interactable, and remembers whether it is
// held down so that the renderer can draw the pressed look.
//
// Designer wiring: button.onClick.Subscribe(&controller, &Controller::Operation).
class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;

    bool IsInteractable() const { return interactable; }
    // A button made non-interactable while held lets go, so it cannot come back up pressed.
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed_; }

protected:
    void OnPress(bool down) override;
    void OnClick() override;
    void OnDisabled() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace silkline

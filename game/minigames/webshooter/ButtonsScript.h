#pragma once

#include "platform/core/Component.h"

namespace silkline {

// A super-shot button: its gauge (the sprite of its object) charges while the game's charge
// window is open and drains when it has closed; a full gauge makes the button clickable (its
// touch area and UI button on) unless a super shot is running.
class ButtonsScript : public Component {
public:
    static constexpr float kDrainSeconds = 3.0f;

    // Charging is allowed; the game's charge window sets and clears it.
    bool isEnabled = false;
    // Seconds from empty to full at charge rate 1; 0 or less charges at once.
    float maxTime = 10.0f;
    // The charge rate that a click on this button sets for every button.
    float maxRate = 1.0f;

    // The touch area (the box that catches touches) and the UI button of this object.
    void SwitchTouchArea(bool on);
    void SwitchButton(bool interactable);

protected:
    void OnStarted() override;
    void OnFrame() override { ButtonBehavior(); }
    void OnClick() override;

private:
    void ButtonBehavior();
};

}  // namespace silkline

#pragma once

#include "platform/core/Component.h"

namespace silkline {

// A damped rotation step that the control-mode manager switches on and off with `isEnable`.
// It eases the object's rotation towards the one rebuilt from its own Euler angles, so it only
// ever takes out what the round trip through angles leaves behind.
class CustomInputTracking : public Component {
public:
    bool isEnable = false;

private:
    // The largest share of the remaining turn that one step can take; long frames approach it.
    float m_Damping = 0.2f;

public:
    static constexpr float k_ExpDampCoef = -20.0f;

protected:
    void OnFrame() override;
};

}  // namespace silkline

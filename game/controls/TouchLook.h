#pragma once

#include "game/controls/ManagementControl.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// In touch mode the ride's view turns with the touch pad (the input axes): the flight has no
// walking, so the pad looks around instead, within what a seated passenger can turn. In the
// other modes the gyroscope camera or the viewer turns the head, and this leaves it alone.
class TouchLook : public Component {
public:
    Ref<ManagementControl> manager;
    // "Drag to look around": shown only while the pad does that.
    Ref<SceneObject> hint;
    // Degrees per second at full tilt.
    float turnSpeed = 90.0f;
    float maxYaw = 100.0f;
    float maxPitch = 40.0f;

protected:
    void OnFrame() override;

private:
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace silkline

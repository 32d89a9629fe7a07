#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

namespace silkline {

// Copies a target's local rotation onto its own object, each Euler angle scaled by its factor
// in `direction`. The default keeps only the turn about the vertical, the other way round, so
// that what it carries stays put while the target turns.
class HelpRotation : public Component {
public:
    Ref<SceneObject> target;
    Vector3 direction{0.0f, -1.0f, 0.0f};

protected:
    void OnFrame() override;
};

}  // namespace silkline

#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// One group of route markers, in order; `inverse` copies them into a route last to first.
class WaypointParent : public Component {
public:
    std::vector<Ref<SceneObject>> waypoints;
    bool inverse = false;
};

}  // namespace silkline

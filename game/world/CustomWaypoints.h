#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// A level-building tool: copies groups of route markers (each group object carries a
// WaypointParent), group after group, into one route of points numbered 1, 2, ... under its own
// object, and hides the markers it copied. Whatever follows the route reads those children.
class CustomWaypoints : public Component {
public:
    std::vector<Ref<SceneObject>> listWaypointParents;
    std::vector<Ref<SceneObject>> listWaypoints;

    // Rebuilds the route from scratch.
    void CollectWaypoints();
    void ShowWaypoints();
    void ClearWaypoints();
};

}  // namespace silkline

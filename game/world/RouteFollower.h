#pragma once

#include "game/world/CustomWaypoints.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace silkline {

// Drives a car of the traffic round a route that CustomWaypoints built: point after point, in
// the route's order, and from the last back to the first, turning to face the way it goes. It
// moves in the physics step, so the traffic keeps time with everything it knocks over, and it
// asks the route to collect its points when it finds none.
class RouteFollower : public Component {
public:
    Ref<CustomWaypoints> route;
    // Metres per second.
    float speed = 8.0f;
    // The point it heads for first.
    int startPoint = 0;

    int NextPoint() const { return next_; }

protected:
    void OnStarted() override;
    void OnPhysicsStep() override;

private:
    int next_ = 0;
};

}  // namespace silkline

/*
 * Spends a distance budget, speed times step time, along the route in each physics step. Start-up
 * fills an empty route and settles the first index; the step then carries what is left past each
 * point reached. One step visits at most as many points as the route has, so coincident points
 * cannot trap it.
 */
#include "game/world/RouteFollower.h"

#include <cmath>

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void RouteFollower::OnStarted() {
    CustomWaypoints* points = route.Get();
    if (!points) {
        Log::Warning("The car '" + Object().Name() + "' has no route to follow");
        return;
    }
    if (points->listWaypoints.empty()) points->CollectWaypoints();
    const int count = static_cast<int>(points->listWaypoints.size());
    // Wraps a start outside the route, negative ones too: with 5 points, -1 gives 4 and 7 gives 2.
    next_ = count > 0 ? ((startPoint % count) + count) % count : 0;
}

void RouteFollower::OnPhysicsStep() {
    CustomWaypoints* points = route.Get();
    if (!points || points->listWaypoints.empty()) return;
    const int count = static_cast<int>(points->listWaypoints.size());
    float travel = speed * FrameTime::Delta();
    // A short step may pass more than one point: it goes on from each to the next.
    for (int guard = 0; guard < count && travel > 0.0f; ++guard) {
        SceneObject* target = points->listWaypoints[static_cast<size_t>(next_)].Get();
        if (!target) {
            next_ = (next_ + 1) % count;
            continue;
        }
        Vector3 at = Object().Position();
        Vector3 goal = target->Position();
        // Markers steer only horizontally; the car keeps its own height.
        goal.y = at.y;
        Vector3 way = goal - at;
        const float distance = way.Magnitude();
        // Standing on the point gives no direction to divide out, so the old heading stays.
        if (distance > 1e-4f) Object().SetRotation(Quaternion::LookRotation(way / distance));
        if (distance > travel) {
            Object().SetPosition(at + way * (travel / distance));
            return;
        }
        Object().SetPosition(goal);
        travel -= distance;
        next_ = (next_ + 1) % count;
    }
}

}  // namespace silkline

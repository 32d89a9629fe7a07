/*
 * Builds one numbered route by copying the markers of several groups, in list order, under this
 * object. A rebuild first shows the source markers and destroys the points of the previous run, so
 * it can be repeated after the groups are edited.
 */
#include "game/world/CustomWaypoints.h"

#include <string>

#include "game/world/WaypointParent.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Runtime.h"

namespace silkline {

void CustomWaypoints::ShowWaypoints() {
    for (const Ref<SceneObject>& group : listWaypointParents) {
        WaypointParent* parent = group ? group->Find<WaypointParent>() : nullptr;
        if (!parent) continue;
        for (const Ref<SceneObject>& marker : parent->waypoints) {
            if (marker) marker->Show();
        }
    }
}

void CustomWaypoints::ClearWaypoints() {
    for (const Ref<SceneObject>& point : listWaypoints) {
        if (point) GetRuntime().DestroyNow(*point);
    }
    listWaypoints.clear();
}

void CustomWaypoints::CollectWaypoints() {
    // Must precede the copying: markers hidden by an earlier run would otherwise still be hidden
    // when they are copied.
    ShowWaypoints();
    // Without this a second run would append another set of points, numbered from 1 again.
    ClearWaypoints();
    // Counts across all groups and rises only after a successful copy, so skipped markers leave no
    // gap. Groups of three and two markers with one empty entry give points 1 to 4.
    int n = 0;
    for (size_t g = 0; g < listWaypointParents.size(); ++g) {
        SceneObject* group = listWaypointParents[g].Get();
        WaypointParent* parent = group ? group->Find<WaypointParent>() : nullptr;
        if (!parent) {
            // A group that is not one is left out of the route, not the end of the tool.
            Log::Warning(
                "The route '" + Object().Name() + "' skips " +
                (group ? "'" + group->Name() + "', which has no WaypointParent"
                       : "an empty entry at listWaypointParents[" + std::to_string(g) + "]"));
            continue;
        }
        const size_t count = parent->waypoints.size();
        for (size_t i = 0; i < count; ++i) {
            // With three markers and `inverse` set, the indices read are 2, 1, 0.
            const Ref<SceneObject>& marker = parent->waypoints[parent->inverse ? count - 1 - i : i];
            if (!marker) {
                Log::Warning("The route '" + Object().Name() + "' skips an empty marker of '" +
                             group->Name() + "'");
                continue;
            }
            Ref<SceneObject> copy = GetRuntime().Copy(*marker);
            if (!copy) continue;
            copy->SetPosition(marker->Position());
            copy->SetRotation(Quaternion::Identity());
            copy->SetName(std::to_string(++n));
            copy->SetParent(&Object(), true);
            listWaypoints.push_back(copy);
            // Reached only once the copy exists, so a marker that could not be copied stays
            // visible.
            marker->Hide();
        }
    }
}

}  // namespace silkline

/*
 * Switches two groups of objects to opposite visibility each time the player enters. The result
 * depends only on `activeState`, which is not changed here, so entering again repeats the same
 * switch rather than toggling it.
 */
#include "game/world/SubwayTrigger.h"

#include <string>

#include "platform/core/Log.h"

namespace silkline {

void SubwayTrigger::OnTriggerEntered(const Contact& contact) {
    if (contact.otherTag != "Player") return;
    Switch(subwayObjects, activeState, "subwayObjects");
    Switch(deactivateObjects, !activeState, "deactivateObjects");
}

void SubwayTrigger::Switch(const std::vector<Ref<SceneObject>>& group, bool shown,
                           const char* field) {
    for (size_t i = 0; i < group.size(); ++i) {
        if (SceneObject* object = group[i].Get()) {
            object->SetShown(shown);
        } else {
            // An empty entry is reported with its field and index, and the rest of the group is
            // still switched.
            Log::Warning("The subway zone '" + Object().Name() + "' has no object at " + field +
                         "[" + std::to_string(i) + "]");
        }
    }
}

}  // namespace silkline

/*
 * Registers the latest started instance and keeps its object across loads.
 */
#include "game/presentation/Init.h"

#include "platform/core/SceneObject.h"

namespace silkline {

void Init::OnStarted() {
    I = Ref<Init>(this);
    Object().SurviveSceneLoads();
}

}  // namespace silkline

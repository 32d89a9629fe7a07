#include "scenes/GameScene.h"

#include "platform/core/Runtime.h"
#include "scenes/game/FlightContent.h"
#include "scenes/shared/LoadingScreenContent.h"

namespace silkline {

void RegisterGameScene(Runtime& runtime) {
    runtime.RegisterScene(kGameScene, [](Runtime& rt) {
        BuildFlightContent(rt);
        // Last, over everything; the copy makes way for the loading screen that came along.
        BuildLoadingScreenContent(rt);
    });
}

}  // namespace silkline

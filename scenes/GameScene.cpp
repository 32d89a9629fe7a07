#include "scenes/GameScene.h"

#include "platform/core/Runtime.h"
#include "scenes/game/FlightContent.h"
#include "scenes/game/SwingContent.h"
#include "scenes/shared/LoadingScreenContent.h"

namespace silkline {

void RegisterGameScene(Runtime& runtime) {
    runtime.RegisterScene(kGameScene, [](Runtime& rt) {
        const FlightContent flight = BuildFlightContent(rt);
        // The swing puts its way in on the flight's screens.
        BuildSwingContent(rt, flight);
        // Last, over everything; the copy makes way for the loading screen that came along.
        BuildLoadingScreenContent(rt);
    });
}

}  // namespace silkline

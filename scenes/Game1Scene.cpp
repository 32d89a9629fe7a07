#include "scenes/Game1Scene.h"

#include "platform/core/Runtime.h"
#include "scenes/game1/AdsContent.h"
#include "scenes/game1/EconomyContent.h"
#include "scenes/game1/WebShooterContent.h"

namespace silkline {

void RegisterGame1Scene(Runtime& runtime) {
    runtime.RegisterScene(kGame1Scene, [](Runtime& rt) {
        // The facade comes first: the economy controller reads its switches on creation.
        BuildAdsContent(rt);
        BuildEconomyContent(rt);
        BuildWebShooterContent(rt);
    });
}

}  // namespace silkline

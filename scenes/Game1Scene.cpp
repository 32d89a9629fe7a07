#include "scenes/Game1Scene.h"

#include "platform/core/Runtime.h"
#include "scenes/game1/AdsContent.h"
#include "scenes/game1/EconomyContent.h"
#include "scenes/game1/ShopContent.h"
#include "scenes/game1/WebShooterContent.h"

namespace silkline {

void RegisterGame1Scene(Runtime& runtime) {
    runtime.RegisterScene(kGame1Scene, [](Runtime& rt) {
        // The facade comes first: the economy controller reads its switches on creation.
        BuildAdsContent(rt);
        const EconomyContent economy = BuildEconomyContent(rt);
        // After the economy: the shop's keys take the numbers its controller gives.
        if (economy.controller) BuildShopContent(rt, *economy.controller);
        BuildWebShooterContent(rt);
    });
}

}  // namespace silkline

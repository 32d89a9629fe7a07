#include "scenes/Game1Scene.h"

#include "platform/core/Runtime.h"
#include "scenes/game1/AdsContent.h"
#include "scenes/game1/EconomyContent.h"
#include "scenes/game1/Game1Look.h"
#include "scenes/game1/LevelSelectionContent.h"
#include "scenes/game1/ShopContent.h"
#include "scenes/game1/WebShooterContent.h"
#include "scenes/shared/LoadingScreenContent.h"

namespace silkline {

void RegisterGame1Scene(Runtime& runtime) {
    runtime.RegisterScene(kGame1Scene, [](Runtime& rt) {
        // The facade comes first: the economy controller reads its switches on creation.
        const AdsContent ads = BuildAdsContent(rt);
        const EconomyContent economy = BuildEconomyContent(rt);
        const WebShooterContent webShooter = BuildWebShooterContent(rt);
        // The selection opens the web-shooter's levels and shows its screen as the game panel;
        // its levels' locks join the economy's registry.
        const LevelSelectionContent hub =
            BuildLevelSelectionContent(rt, webShooter, economy.controller.Get());
        // After the economy: the shop's keys take the numbers its controller gives. After the
        // hub too, so that its panel lies over it.
        ShopContent shop;
        if (economy.controller) shop = BuildShopContent(rt, *economy.controller);
        // The tiles, rewards, dialogs and the way into the shop are the hub's: the web-shooter
        // has the screen to itself.
        economy.frontPage->SetParent(hub.selectPanel.Get(), false);
        if (shop.open) {
            shop.open->SetParent(hub.selectPanel.Get(), false);
            // In the front page's bottom row, between "Featured" and "Rate the game".
            shop.open->SetLocalPosition(Vector3(0.0f, -740.0f, 0.0f));
        }
        // How it all looks in the window: canvases, the dialogs' layer, the 3D levels.
        BuildGame1Look(rt, ads, economy, webShooter, hub);
        // Last, over everything.
        BuildLoadingScreenContent(rt);
    });
}

}  // namespace silkline

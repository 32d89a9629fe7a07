#include "scenes/Game1Scene.h"

#include "game/presentation/ModalShade.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/hub/LoadingScreenContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/minigames/webshooter/WebShooterLook.h"
#include "scenes/shared/SceneUi.h"
#include "scenes/shop/ShopContent.h"

namespace silkline {

namespace {

// How the canvases stack, bottom to top: the hub (with the economy's front page, which the
// scene hangs in it), the no-ads button, the shop (10, its own canvas), the featured panel over
// its shade, the dialog shade. The balance (400) and the dialogs (500) keep canvases of their
// own above these, so the coins stay bright while a dialog asks for them; the loading screen's
// is above everything.
constexpr int kHubOrder = 0;
constexpr int kNoAdsOrder = 5;
constexpr int kShowcaseOrder = 20;
constexpr int kDialogOrder = 30;
// Wider and taller than any window shape shows.
constexpr float kShadeSize = 6000.0f;

// The part's root goes onto a canvas of its own, keeping its place in UI units: a canvas counts
// positions from itself, so a root that stands off the centre (a lone button) must hang below it.
void Canvas(Runtime& runtime, const Ref<SceneObject>& root, int order) {
    if (!root || root->FindInParents<ScreenCanvas>()) return;
    SceneObject& layer = runtime.CreateObject(root->Name() + " layer");
    layer.Add<ScreenCanvas>().sortingOrder = order;
    root->SetParent(&layer, false);
}

// A dim veil under the hub, so that its cards and captions read well over the moving 3D view.
void HubVeil(Runtime& runtime, const LevelSelectionContent& hub) {
    if (!hub.selectPanel) return;
    SceneObject& layer = runtime.CreateObject("Hub veil");
    layer.Add<ScreenCanvas>().sortingOrder = kHubOrder - 1;
    SceneObject& veil = Picture(runtime, "Veil", layer, Vector3(), 6000.0f, 6000.0f, "",
                                Colour(0.03f, 0.04f, 0.09f, 0.45f));
    veil.Find<Sprite>()->blocksTouches = false;
    ModalShade& follow = layer.Add<ModalShade>();
    follow.shade = Ref<SceneObject>(veil);
    follow.dialogs = {hub.selectPanel};
}

// The dialogs leave the hub for a canvas of their own over everything, so that a dialog opened
// from the shop shows over the shop's panel; a shade behind them dims the rest and takes the
// touches that miss the dialog.
void DialogLayer(Runtime& runtime, const EconomyContent& economy) {
    SceneObject* dialogs =
        economy.simpleLockDialog ? economy.simpleLockDialog->Parent().Get() : nullptr;
    if (!dialogs) return;
    SceneObject& layer = runtime.CreateObject("Dialog layer");
    layer.Add<ScreenCanvas>().sortingOrder = kDialogOrder;
    SceneObject& shade = Picture(runtime, "Dialog shade", layer, Vector3(), kShadeSize, kShadeSize,
                                 "", Colour(0.02f, 0.02f, 0.06f, 0.6f));
    shade.Hide();
    dialogs->SetParent(&layer, false);
    // The video lock's picture in the middle of its dialog, between the message and the buttons.
    Picture(runtime, "Icon", *economy.simpleLockDialog, Vector3(0.0f, -30.0f, 0.0f), 230.0f, 230.0f,
            "lock_video");
    ModalShade& modal = layer.Add<ModalShade>();
    modal.shade = Ref<SceneObject>(shade);
    modal.dialogs = {economy.simpleLockDialog, economy.shopLockDialog, economy.rewardDialog};
}

// The featured panel leaves the hub for a canvas of its own, over a shade that dims the hub
// and takes the touches that miss the panel; the dialogs it opens come over it.
void ShowcaseLayer(Runtime& runtime, const EconomyContent& economy) {
    if (!economy.showcase) return;
    SceneObject& layer = runtime.CreateObject("Showcase layer");
    layer.Add<ScreenCanvas>().sortingOrder = kShowcaseOrder;
    SceneObject& shade = Picture(runtime, "Showcase shade", layer, Vector3(), kShadeSize,
                                 kShadeSize, "", Colour(0.02f, 0.02f, 0.06f, 0.6f));
    shade.Hide();
    economy.showcase->SetParent(&layer, false);
    ModalShade& modal = layer.Add<ModalShade>();
    modal.shade = Ref<SceneObject>(shade);
    modal.dialogs = {economy.showcase};
}

// What "game 1" needs to be seen and played in the window, on top of what its parts build: each
// part's UI on a screen canvas, stacked so that what must stay reachable is on top (the hub and
// the game at the bottom, the shop's panel over them, the balance and the dialogs over that),
// the dialogs behind a shade that dims and blocks the screen, and the web-shooter's 3D levels,
// camera and screen (BuildWebShooterLook). Parts that come with a canvas of their own keep it.
void BuildGame1Look(Runtime& runtime, const AdsContent& ads, const EconomyContent& economy,
                    const WebShooterContent& webShooter, const LevelSelectionContent& hub) {
    Canvas(runtime, hub.root, kHubOrder);
    HubVeil(runtime, hub);
    Canvas(runtime, ads.noAdsButton, kNoAdsOrder);
    ShowcaseLayer(runtime, economy);
    DialogLayer(runtime, economy);
    BuildWebShooterLook(runtime, webShooter);
}

}  // namespace

void RegisterGame1Scene(Runtime& runtime) {
    runtime.RegisterScene(kGame1Scene, [](Runtime& rt) {
        // The facade comes first: the economy controller reads its switches on creation.
        const AdsContent ads = BuildAdsContent(rt);
        const EconomyContent economy = BuildEconomyContent(rt);
        const WebShooterContent webShooter = BuildWebShooterContent(rt);
        // The selection opens the web-shooter's levels and shows its screen as the game panel;
        // its levels' locks join the economy's registry.
        const LevelSelectionContent hub =
            BuildLevelSelectionContent(rt, webShooter.ui, economy.controller.Get());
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

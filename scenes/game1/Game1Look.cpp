#include "scenes/game1/Game1Look.h"

#include "game/presentation/ModalShade.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "scenes/SceneUi.h"
#include "scenes/game1/AdsContent.h"
#include "scenes/game1/EconomyContent.h"
#include "scenes/game1/LevelSelectionContent.h"
#include "scenes/game1/WebShooterContent.h"
#include "scenes/game1/WebShooterLook.h"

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

}  // namespace

void BuildGame1Look(Runtime& runtime, const AdsContent& ads, const EconomyContent& economy,
                    const WebShooterContent& webShooter, const LevelSelectionContent& hub) {
    Canvas(runtime, hub.root, kHubOrder);
    HubVeil(runtime, hub);
    Canvas(runtime, ads.noAdsButton, kNoAdsOrder);
    ShowcaseLayer(runtime, economy);
    DialogLayer(runtime, economy);
    BuildWebShooterLook(runtime, webShooter);
}

}  // namespace silkline

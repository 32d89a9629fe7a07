/*
 * Builds the economy's objects, fills in the controller's fields and connects the clicks to their
 * handlers. The balance sits on a canvas of its own, while tiles, timed rewards, showcase and
 * dialogs hang under the front page, which a scene can move as one piece. References gather in one
 * EconomyContent as the parts are made; it is stored on the root at the very end and returned. The
 * suits of the tiles and of the showcase go into one list whose positions serve as indexes, so the
 * order in which they are added matters.
 */
#include "scenes/economy/EconomyContent.h"

#include <string>
#include <utility>

#include "game/economy/PurchaseRefusal.h"
#include "game/presentation/Flash.h"
#include "game/presentation/SpriteBlinker.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScreenCanvas.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shared/SceneSounds.h"
#include "scenes/shared/SceneUi.h"

namespace silkline {

namespace {

// The portrait canvas is 1080 x 1920 UI units around its centre, y up. The rows share the front
// page with the level selection above them, and leave the bottom to the banner.
constexpr float kTileSize = 240.0f;
// Measured from centre to centre: tiles 240 wide leave gaps of 60, and a row of three reaches from
// -420 to 420, inside the canvas's half width of 540.
constexpr float kTileSpacing = 300.0f;
constexpr float kSuitRowY = 80.0f;

// The status line below a suit's name, with the coin that shows beside a price.
struct StatusLine {
    Ref<Label> label;
    Ref<SceneObject> coin;
};

StatusLine Status(Runtime& runtime, SceneObject& parent, float y, float size) {
    Label& label = Text(runtime, "Status", parent, Vector3(0.0f, y, 0.0f), "", size,
                        Colour(1.0f, 0.88f, 0.45f));
    // The wardrobe puts it beside the price.
    SceneObject& coin =
        Picture(runtime, "Coin", parent, Vector3(0.0f, y, 0.0f), size * 1.3f, size * 1.3f, "coin");
    // The coin is decoration lying over other controls' space, so it must not take their taps.
    coin.Find<Sprite>()->blocksTouches = false;
    coin.Hide();
    return {Ref<Label>(label), Ref<SceneObject>(coin)};
}

// A suit's tile: a Shop item with its own lock overlay, hidden until the item finds itself
// locked (an item that loads as available leaves its overlay alone). The overlay takes the taps
// while it shows; the tile's own tap puts an owned suit on.
EconomyContent::Tile MakeSuitTile(Runtime& runtime, SceneObject& row, std::string name, float x,
                                  std::vector<Wardrobe::Suit>& suits) {
    // The name doubles as the key of the picture, so "RedSuit" needs an image called
    // "tile_RedSuit"; renaming a suit means renaming its image too.
    SceneObject& tile =
        Control(runtime, name, row, Vector3(x, 0.0f, 0.0f), kTileSize, kTileSize, "tile_" + name);
    // 24 units larger than the tile, so the marker stands out by 12 on each side.
    SceneObject& worn = Picture(runtime, "Worn", tile, Vector3(), kTileSize + 24.0f,
                                kTileSize + 24.0f, "tile_worn");
    worn.Find<Sprite>()->blocksTouches = false;
    worn.Hide();
    // Below the tile, clear of the lock overlay that covers it.
    Text(runtime, "Name", tile, Vector3(0.0f, -148.0f, 0.0f), name, 28.0f);
    const StatusLine status = Status(runtime, tile, -188.0f, 28.0f);
    // As large as the tile and centred on it, so that while it shows no part of the tile is left
    // to tap.
    SceneObject& lock =
        Control(runtime, "Lock", tile, Vector3(), kTileSize, kTileSize, "lock_overlay");
    lock.Hide();
    LockItem& item = tile.Add<LockItem>();
    item.typeLock = TypeOfLock::Shop;
    item.lockOnStart = true;
    // The item works with its own overlay, set on the next line, and not with the controller's
    // shared ones that the showcase uses.
    item.useGlobalLock = false;
    item.localLockUI = Ref<SceneObject>(lock);
    OnClick(lock).Subscribe(&item, &LockItem::ShowLockDialog);
    // The suit's position in this list is the index its tile later passes to the wardrobe. Exactly
    // one entry must be added for each tile, in the order of the tiles.
    suits.push_back({Ref<LockItem>(item), name, Ref<SceneObject>(worn), status.label, status.coin});
    return {Ref<SceneObject>(tile), Ref<LockItem>(item), Ref<SceneObject>(lock), status.label,
            Ref<SceneObject>(worn)};
}

// Builds the control with its ring, glow and timer text as children, then hands those three to the
// TimeBasedItem on the control. The children must exist before the item's fields are set, since it
// receives references to them.
EconomyContent::RewardButton MakeRewardButton(Runtime& runtime, SceneObject& parent,
                                              std::string name, float x, int32_t index,
                                              TypeOfReward type, float cooldown) {
    SceneObject& control =
        Control(runtime, name, parent, Vector3(x, 0.0f, 0.0f), 320.0f, 320.0f, "reward_" + name);
    SceneObject& indicatorObject =
        Picture(runtime, "Indicator", control, Vector3(), 300.0f, 300.0f, "reward_ring");
    Sprite& indicator = *indicatorObject.Find<Sprite>();
    // A radial fill draws the ring as a sweep around its centre, so a part of it can stand for a
    // part of the waiting time.
    indicator.fillMethod = Sprite::FillMethod::Radial360;
    SceneObject& effect = Picture(runtime, "Glow", control, Vector3(), 360.0f, 360.0f, "glow");
    // A ready reward pulses for as long as it waits to be collected.
    SpriteBlinker& pulse = effect.Add<SpriteBlinker>();
    pulse.isStatic = true;
    pulse.startDelay = 0.0f;
    pulse.blinkDuration = 1.0f;
    effect.Hide();
    Label& timer = Text(runtime, "Timer", control, Vector3(0.0f, -190.0f, 0.0f), "", 32.0f);

    TimeBasedItem& item = control.Add<TimeBasedItem>();
    item.itemIndex = index;
    item.timeBetweenOperations = cooldown;
    // A new player may collect both at once.
    item.available = true;
    item.rewardType = type;
    item.timeIndicator = Ref<Sprite>(indicator);
    item.availableEffect = Ref<SceneObject>(effect);
    item.timerLabel = Ref<Label>(timer);
    OnClick(control).Subscribe(&item, &TimeBasedItem::ShowUserDialog);
    return {Ref<SceneObject>(control), Ref<TimeBasedItem>(item), Ref<Sprite>(indicator),
            Ref<SceneObject>(effect), Ref<Label>(timer)};
}

// A modal panel, hidden until the controller shows it, with its confirm and close controls.
SceneObject& Dialog(Runtime& runtime, std::string name, SceneObject& parent, std::string title,
                    std::string message) {
    // Only the panel, title and message are made here; the callers add the two buttons. The panel
    // is 700 high, so its content has to stay between -350 and 350.
    SceneObject& dialog =
        Picture(runtime, std::move(name), parent, Vector3(), 860.0f, 700.0f, "dialog_panel");
    dialog.Hide();
    Text(runtime, "Title", dialog, Vector3(0.0f, 260.0f, 0.0f), std::move(title), 48.0f);
    Text(runtime, "Message", dialog, Vector3(0.0f, 140.0f, 0.0f), std::move(message));
    return dialog;
}

Ref<AudioClip> Sound(const char* name) {
    return LoadSceneSound("Economy", name);
}

// Both build orders create the controller through this function, so its name and its parent are
// the same whichever moment is chosen.
RewardedVideoController& MakeController(Runtime& runtime, SceneObject& root) {
    return runtime.CreateObject("EconomyController", &root).Add<RewardedVideoController>();
}

}  // namespace

void OpenLockDialogOnClick(SceneObject& control, LockItem& item, RewardedVideoController& economy) {
    // The handler keeps Refs instead of the references it was given, because the item or the
    // controller may be destroyed while the control can still be clicked. Without the item a click
    // does nothing; the controller is passed on as a pointer that may be null.
    Ref<LockItem> itemRef(item);
    Ref<RewardedVideoController> economyRef(economy);
    OnClick(control).Subscribe(Handler<>::Lambda(control, [itemRef, economyRef] {
        if (itemRef) ShowLockDialogOf(*itemRef, economyRef.Get());
    }));
}

EconomyContent BuildEconomyContent(Runtime& runtime, SceneObject* parent, EconomyBuildOrder order) {
    EconomyContent content;
    SceneObject& root = runtime.CreateObject("Economy", parent);
    content.root = Ref<SceneObject>(root);

    // With ControllerFirst the controller exists before any lock item; otherwise this stays null
    // and the controller is made after the suit tiles, still ahead of the rewards and the featured
    // items. Either way its fields are filled in only near the end of this function.
    RewardedVideoController* early =
        order == EconomyBuildOrder::ControllerFirst ? &MakeController(runtime, root) : nullptr;

    // ---- balance, at the top right of every screen of the scene (the hub, the shop), under
    // the dialogs
    SceneObject& balanceCanvas = runtime.CreateObject("Balance canvas", &root);
    balanceCanvas.Add<ScreenCanvas>().sortingOrder = 400;
    SceneObject& balance = Picture(runtime, "Balance", balanceCanvas, Vector3(300.0f, 880.0f, 0.0f),
                                   360.0f, 90.0f, "coin_bar");
    Label& currencyLabel = Text(runtime, "Amount", balance, Vector3(30.0f, 0.0f, 0.0f), "0", 44.0f);
    content.currencyLabel = Ref<Label>(currencyLabel);

    // Everything but the balance and the controller: the scene puts it on a screen of its own.
    SceneObject& frontPage = runtime.CreateObject("Economy front page", &root);
    content.frontPage = Ref<SceneObject>(frontPage);

    // ---- the suits' tiles, and the wardrobe that puts them on
    SceneObject& shopRow = runtime.CreateObject("ShopRow", &frontPage);
    shopRow.SetLocalPosition(Vector3(0.0f, kSuitRowY, 0.0f));
    Text(runtime, "Title", shopRow, Vector3(0.0f, 190.0f, 0.0f),
         "Suits: tap one you own to wear it", 32.0f);
    // Collects the tiles' suits first and the featured ones after them: 0 to 2 are RedSuit,
    // BlackSuit and IronSuit, 3 is GoldSkin and 4 is StealthSuit.
    std::vector<Wardrobe::Suit> suits;
    const char* names[] = {"RedSuit", "BlackSuit", "IronSuit"};
    // Subtracting 1 centres the three tiles on the row: k = 0, 1, 2 gives x = -300, 0, 300.
    for (int k = 0; k < 3; ++k) {
        content.shopTiles.push_back(MakeSuitTile(
            runtime, shopRow, names[k], (static_cast<float>(k) - 1.0f) * kTileSpacing, suits));
    }

    // Exactly one controller is made: the early one is reused when there is one. Everything below
    // can rely on it being there.
    RewardedVideoController& controller = early ? *early : MakeController(runtime, root);
    content.controller = Ref<RewardedVideoController>(controller);

    // ---- timed rewards
    SceneObject& rewards = runtime.CreateObject("Rewards", &frontPage);
    rewards.SetLocalPosition(Vector3(0.0f, -460.0f, 0.0f));
    // The cooldowns are in seconds: 4 * 3600 is 14400, four hours, and the video reward's 1800 is
    // half an hour.
    content.freeReward = MakeRewardButton(runtime, rewards, "FreeReward", -250.0f, 1,
                                          TypeOfReward::Free, 4 * 3600.0f);
    content.videoReward =
        MakeRewardButton(runtime, rewards, "VideoReward", 250.0f, 2, TypeOfReward::Video, 1800.0f);

    // ---- showcase of featured items, with the controller's shared overlays
    SceneObject& showcaseOpen =
        Control(runtime, "ShowcaseOpen", frontPage, Vector3(-340.0f, -740.0f, 0.0f), 300.0f, 90.0f,
                "button", "Featured");
    content.showcaseOpen = Ref<SceneObject>(showcaseOpen);
    SceneObject& showcase =
        Picture(runtime, "Showcase", frontPage, Vector3(), 900.0f, 1100.0f, "showcase_panel");
    // Nothing behind the panel takes a touch meant for it.
    CatchTouches(showcase, 900.0f, 1100.0f);
    showcase.Hide();
    content.showcase = Ref<SceneObject>(showcase);
    struct Featured {
        const char* name;
        TypeOfLock type;
        int32_t price;
    };
    // For each featured item, its position in the wardrobe's list, in the same order as
    // content.featured, so that the showcase can go from the item on show to its suit.
    std::vector<size_t> featuredSuits;
    for (const Featured& entry : {Featured{"GoldSkin", TypeOfLock::Simple, 0},
                                  Featured{"StealthSuit", TypeOfLock::Shop, 2500}}) {
        SceneObject& object = Picture(runtime, entry.name, showcase, Vector3(0.0f, 160.0f, 0.0f),
                                      420.0f, 420.0f, std::string("featured_") + entry.name);
        Text(runtime, "Name", object, Vector3(0.0f, -250.0f, 0.0f), entry.name, 40.0f);
        const StatusLine status = Status(runtime, object, -305.0f, 36.0f);
        LockItem& item = object.Add<LockItem>();
        item.typeLock = entry.type;
        item.lockOnStart = true;
        // Featured items share the showcase's overlays, made after this loop, so they get no lock
        // overlay of their own.
        item.useGlobalLock = true;
        // Not in the registry: the featured items keep numbers of their own.
        item.itemIndex = 100;
        item.realIndex = 100;
        // GoldSkin is unlocked by a video, so its price of 0 in the table is not copied to the
        // item; StealthSuit gets its 2500.
        if (entry.type == TypeOfLock::Shop) item.price = entry.price;
        // The load that the registry does for its items: the first show then applies the state
        // (current lock item, shared overlay) instead of only loading it.
        item.InitLockItem();
        // One at a time, so that the item on show is the current lock item.
        if (!content.featured.empty()) object.Hide();
        // Added only after the test above, which sees an empty list for the first item alone:
        // GoldSkin stays visible and StealthSuit starts hidden.
        content.featured.emplace_back(item);
        content.featuredStatus.push_back(status.label);
        // The size is read before the suit is added, so it is the index the suit is about to get:
        // 3 for GoldSkin, 4 for StealthSuit. After the push it would be one too high.
        featuredSuits.push_back(suits.size());
        // The empty braces leave out the worn marker, which only the tiles have.
        suits.push_back({Ref<LockItem>(item), entry.name, {}, status.label, status.coin});
    }
    // Same place and size as the featured pictures, so a single overlay of each kind fits
    // whichever item is on show.
    SceneObject& simpleLockUI = Picture(runtime, "SimpleLock", showcase,
                                        Vector3(0.0f, 160.0f, 0.0f), 420.0f, 420.0f, "lock_video");
    simpleLockUI.Hide();
    SceneObject& shopLockUI = Picture(runtime, "ShopLock", showcase, Vector3(0.0f, 160.0f, 0.0f),
                                      420.0f, 420.0f, "lock_price");
    shopLockUI.Hide();
    content.simpleLockUI = Ref<SceneObject>(simpleLockUI);
    content.shopLockUI = Ref<SceneObject>(shopLockUI);
    SceneObject& next = Control(runtime, "Next", showcase, Vector3(300.0f, -300.0f, 0.0f), 200.0f,
                                120.0f, "button", "Next");
    SceneObject& unlock = Control(runtime, "Unlock", showcase, Vector3(0.0f, -300.0f, 0.0f), 280.0f,
                                  120.0f, "button", Showcase::kUnlockText);
    SceneObject& close = Control(runtime, "Close", showcase, Vector3(380.0f, 480.0f, 0.0f), 100.0f,
                                 100.0f, "button_close");
    content.showcaseNext = Ref<SceneObject>(next);
    content.showcaseUnlock = Ref<SceneObject>(unlock);
    content.showcaseClose = Ref<SceneObject>(close);

    Wardrobe& wardrobe = frontPage.Add<Wardrobe>();
    // The list is moved out here, so every suit has to be added before this line, and the local
    // list must not be read after it.
    wardrobe.suits = std::move(suits);
    content.wardrobe = Ref<Wardrobe>(wardrobe);
    for (size_t k = 0; k < content.shopTiles.size(); ++k) {
        // Since the tiles were added to the suits first, tile k is suit k: a tap on the second
        // tile puts on suit 1, BlackSuit. A suit inserted ahead of the tiles would shift them all.
        Ref<Wardrobe> wardrobeRef(wardrobe);
        OnClick(*content.shopTiles[k].tile).Subscribe(Handler<>::Lambda(wardrobe, [wardrobeRef, k] {
            if (wardrobeRef) wardrobeRef->PutOn(k);
        }));
    }
    Showcase& screen = showcase.Add<Showcase>();
    screen.featured = content.featured;
    screen.suits = featuredSuits;
    screen.wardrobe = content.wardrobe;
    // Relies on Control having made a child named "Caption" with a Label for the button's text.
    // The result is dereferenced unchecked, so the unlock button must keep its caption.
    screen.buttonCaption = Ref<Label>(*unlock.FindChild("Caption")->Find<Label>());
    content.showcaseScreen = Ref<Showcase>(screen);

    // ---- dialogs
    SceneObject& dialogs = runtime.CreateObject("Dialogs", &frontPage);
    // Modal: drawn and touched over every screen of the scene (the shop's panel opens the shop
    // lock dialog), under the loading overlay.
    dialogs.Add<ScreenCanvas>().sortingOrder = 500;
    SceneObject& simpleDialog =
        Dialog(runtime, "SimpleLockDialog", dialogs, "Locked", "Watch a video to unlock it");
    // The dialogs share this layout: buttons 300 wide at x = -180 and 180 cover -330 to -30 and 30
    // to 330, which leaves 60 between them.
    SceneObject& simpleYes =
        Control(runtime, "Watch", simpleDialog, Vector3(-180.0f, -220.0f, 0.0f), 300.0f, 120.0f,
                "button_video", "Watch");
    SceneObject& simpleClose =
        Control(runtime, "Close", simpleDialog, Vector3(180.0f, -220.0f, 0.0f), 300.0f, 120.0f,
                "button", "Later");

    SceneObject& shopDialog = Dialog(runtime, "ShopLockDialog", dialogs, "Buy", "Buy it for");
    Label& price = Text(runtime, "Price", shopDialog, Vector3(0.0f, 40.0f, 0.0f), "", 56.0f);
    Label& buyPrice = Text(runtime, "BuyPrice", shopDialog, Vector3(0.0f, -60.0f, 0.0f), "", 32.0f);
    // Has to be added here, because the refusal wired up below looks this component up on the
    // price and dereferences what it finds.
    price.Object().Add<Flash>();
    Label& missing = Text(runtime, "Missing", shopDialog, Vector3(0.0f, -120.0f, 0.0f), "", 34.0f,
                          Colour(1.0f, 0.45f, 0.4f));
    missing.Object().Hide();
    SceneObject& badge = Picture(runtime, "MultiplierBadge", shopDialog,
                                 Vector3(330.0f, 250.0f, 0.0f), 150.0f, 150.0f, "badge");
    badge.Hide();
    Text(runtime, "Times", badge, Vector3(-40.0f, 0.0f, 0.0f), "x", 36.0f);
    // The number has a label apart from the "x", so whoever updates it writes the bare number.
    Label& multiplier = Text(runtime, "Multiplier", badge, Vector3(15.0f, 0.0f, 0.0f), "", 40.0f);
    SceneObject& shopYes = Control(runtime, "Buy", shopDialog, Vector3(-180.0f, -220.0f, 0.0f),
                                   300.0f, 120.0f, "button_coin", "Buy");
    SceneObject& shopClose = Control(runtime, "Close", shopDialog, Vector3(180.0f, -220.0f, 0.0f),
                                     300.0f, 120.0f, "button", "Cancel");

    SceneObject& rewardDialog = Dialog(runtime, "RewardDialog", dialogs, "Reward", "Collect");
    Label& rewardAmount =
        Text(runtime, "Amount", rewardDialog, Vector3(0.0f, 20.0f, 0.0f), "", 64.0f);
    SceneObject& rewardYes =
        Control(runtime, "Collect", rewardDialog, Vector3(-180.0f, -220.0f, 0.0f), 300.0f, 120.0f,
                "button", "Collect");
    SceneObject& rewardClose =
        Control(runtime, "Close", rewardDialog, Vector3(180.0f, -220.0f, 0.0f), 300.0f, 120.0f,
                "button", "Later");

    content.simpleLockDialog = Ref<SceneObject>(simpleDialog);
    content.simpleLockYes = Ref<SceneObject>(simpleYes);
    content.simpleLockClose = Ref<SceneObject>(simpleClose);
    content.shopLockDialog = Ref<SceneObject>(shopDialog);
    content.shopLockYes = Ref<SceneObject>(shopYes);
    content.shopLockClose = Ref<SceneObject>(shopClose);
    content.priceLabel = Ref<Label>(price);
    content.buyPriceLabel = Ref<Label>(buyPrice);
    content.missingCoinsLabel = Ref<Label>(missing);
    content.multiplierBadge = Ref<SceneObject>(badge);
    content.multiplierLabel = Ref<Label>(multiplier);
    content.rewardDialog = Ref<SceneObject>(rewardDialog);
    content.rewardYes = Ref<SceneObject>(rewardYes);
    content.rewardClose = Ref<SceneObject>(rewardClose);
    content.rewardAmountLabel = Ref<Label>(rewardAmount);

    // ---- the controller's designer values
    controller.autogenerateShopPrices = true;
    controller.useCustomCurrency = true;
    controller.currency = 300;  // the starting grant of a new player
    controller.videoRewardAmount = 2000;
    // One more than the highest index used, so that kLevelGroup itself is a valid place. Groups
    // that get no items here exist as empty lists, ready for other parts to add theirs.
    controller.lockItems.resize(kLevelGroup + 1);
    // Only the tiles are registered, in their order on the row; the featured items stay outside
    // and were loaded by hand above.
    for (const auto& tile : content.shopTiles)
        controller.lockItems[kSuitGroup].listItems.push_back(ListItem{tile.item});
    controller.multiplierLabel = Ref<Label>(multiplier);
    controller.currencyLabel = Ref<Label>(currencyLabel);
    controller.currentLockItemPriceLabel = Ref<Label>(price);
    controller.buyPriceLabel = Ref<Label>(buyPrice);
    // These two overlays belong to the showcase, while the dialogs set beside them serve the whole
    // scene.
    controller.simpleLockUI = Ref<SceneObject>(simpleLockUI);
    controller.simpleLockDialogUI = Ref<SceneObject>(simpleDialog);
    controller.shopLockUI = Ref<SceneObject>(shopLockUI);
    controller.shopLockDialogUI = Ref<SceneObject>(shopDialog);
    controller.rewardDialogUI = Ref<SceneObject>(rewardDialog);
    controller.rewardAmountLabel = Ref<Label>(rewardAmount);
    controller.successSound = Sound(kSuccessSound);
    controller.denySound = Sound(kDenySound);

    // ---- wiring
    OnClick(simpleYes).Subscribe(&controller, &RewardedVideoController::SimpleLockDialogYes);
    OnClick(simpleClose).Subscribe(&controller, &RewardedVideoController::CloseSimpleLockDialog);
    OnClick(shopYes).Subscribe(&controller, &RewardedVideoController::ShopLockDialogYes);
    OnClick(shopClose).Subscribe(&controller, &RewardedVideoController::CloseShopLockDialog);
    OnClick(rewardYes).Subscribe(&controller, &RewardedVideoController::RewardDialogYes);
    OnClick(rewardClose).Subscribe(&controller, &RewardedVideoController::CloseRewardDialog);

    // After the controller's own handler: a refusal leaves the dialog open.
    PurchaseRefusal& refusal = dialogs.Add<PurchaseRefusal>();
    refusal.economy = content.controller;
    refusal.price = Ref<Flash>(*price.Object().Find<Flash>());
    refusal.missing = Ref<Label>(missing);
    OnClick(shopYes).Subscribe(&refusal, &PurchaseRefusal::Confirmed);

    screen.economy = content.controller;
    OnClick(showcaseOpen).Subscribe(&screen, &Showcase::Open);
    OnClick(close).Subscribe(&screen, &Showcase::Close);
    OnClick(next).Subscribe(&screen, &Showcase::Next);
    OnClick(unlock).Subscribe(&screen, &Showcase::Press);
    // Stores a copy, so this must come after the last change to content; a field filled in later
    // would be missing for those who look the content up on the scene.
    root.Add<SceneContent<EconomyContent>>().content = content;
    return content;
}

}  // namespace silkline

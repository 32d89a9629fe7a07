#pragma once

#include <cstddef>
#include <vector>

#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/economy/ShowLockDialogOf.h"
#include "game/economy/Showcase.h"
#include "game/economy/TimeBasedItem.h"
#include "game/economy/Wardrobe.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace silkline {

class Runtime;

// The names of the economy's sounds, as the resource folder "Sounds" has them: a purchase or a
// reward that went through, and a refusal (too little money, a reward still cooling down, the
// end of a rewarded video).
inline constexpr const char* kSuccessSound = "Success";
inline constexpr const char* kDenySound = "Deny";

// The registry's groups of "game 1": the suits of the economy's front page, then the hub's
// levels (BuildLevelSelectionContent adds them), then the shop's carousel (BuildShopContent).
// A group's place is part of its items' numbers, and so of their settings keys: the economy
// keeps the levels' place even in a scene without the hub.
inline constexpr size_t kSuitGroup = 0;
inline constexpr size_t kLevelGroup = 1;

// Which comes first when the scene is created: the economy controller or the lockable items.
// The keys do not depend on it, but reading an earlier version's settings does: there, the
// suits loaded before the controller, and their purchases right after the start were stored
// under their registry positions. The scene keeps to that order; tests build the other one too.
enum class EconomyBuildOrder { ItemsFirst, ControllerFirst };

// What the economy part of "game 1" is made of, for the scene's other parts, the autoplay and
// tests; the latest build's is SceneContent<EconomyContent>::Find(runtime). The controls are the
// objects a player taps.
struct EconomyContent {
    struct Tile {
        Ref<SceneObject> tile;
        Ref<LockItem> item;
        // The item's own lock overlay; it carries the tap that opens the lock dialog, so an
        // unlocked tile no longer offers it. A tap on an owned tile puts its suit on.
        Ref<SceneObject> lock;
        // Below the name: the price while locked, then "Owned" or "Wearing".
        Ref<Label> status;
        // Round the tile while its suit is worn.
        Ref<SceneObject> wornMark;
    };
    struct RewardButton {
        Ref<SceneObject> control;
        Ref<TimeBasedItem> item;
        Ref<Sprite> indicator;
        Ref<SceneObject> effect;
        Ref<Label> timer;
    };

    Ref<SceneObject> root;
    Ref<RewardedVideoController> controller;
    Ref<Label> currencyLabel;
    // The tiles, reward buttons, showcase and dialogs: everything of the economy that belongs on
    // the scene's front page, which the scene may hide. The controller and the balance are not
    // part of it.
    Ref<SceneObject> frontPage;

    // The suits (kSuitGroup): shop items bought for currency.
    std::vector<Tile> shopTiles;

    RewardButton freeReward;
    RewardButton videoReward;

    // The suits of the tiles and of the showcase, and the one worn.
    Ref<Wardrobe> wardrobe;

    // The showcase shows one featured item at a time with the controller's shared overlays.
    // Its items use the global lock, so the one on show is the current lock item and its
    // button opens the dialog directly, or puts an owned one on.
    Ref<SceneObject> showcaseOpen;
    Ref<SceneObject> showcase;
    Ref<Showcase> showcaseScreen;
    std::vector<Ref<LockItem>> featured;
    // Below each featured item's name: its price (or the video) while locked, then its state.
    std::vector<Ref<Label>> featuredStatus;
    Ref<SceneObject> showcaseNext;
    Ref<SceneObject> showcaseUnlock;
    Ref<SceneObject> showcaseClose;
    Ref<SceneObject> simpleLockUI;
    Ref<SceneObject> shopLockUI;

    Ref<SceneObject> simpleLockDialog;
    Ref<SceneObject> simpleLockYes;
    Ref<SceneObject> simpleLockClose;
    Ref<SceneObject> shopLockDialog;
    Ref<SceneObject> shopLockYes;
    Ref<SceneObject> shopLockClose;
    Ref<Label> priceLabel;
    Ref<Label> buyPriceLabel;
    // Beside the dialog's texts after a refused purchase: how many coins are missing.
    Ref<Label> missingCoinsLabel;
    Ref<SceneObject> multiplierBadge;
    Ref<Label> multiplierLabel;
    Ref<SceneObject> rewardDialog;
    Ref<SceneObject> rewardYes;
    Ref<SceneObject> rewardClose;
    Ref<Label> rewardAmountLabel;
};

// A tap on `control` opens the lock dialog of `item` (ShowLockDialogOf).
void OpenLockDialogOnClick(SceneObject& control, LockItem& item, RewardedVideoController& economy);

// Builds the economy of the portrait scene "game 1" under `parent` (a root of its own when
// null): the controller with its balance label, registry and the two sounds from the resource
// library (a missing one is a warning and stays silent), the suits' tiles, the free and video
// reward buttons, the showcase and the three dialogs, wired to the controller. Call it
// from a scene builder, so that every object is created once its fields are set. The ads facade
// is not part of it.
EconomyContent BuildEconomyContent(Runtime& runtime, SceneObject* parent = nullptr,
                                   EconomyBuildOrder order = EconomyBuildOrder::ItemsFirst);

}  // namespace silkline

#pragma once

#include <vector>

#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/economy/TimeBasedItem.h"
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
        // unlocked tile no longer offers it.
        Ref<SceneObject> lock;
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

    // Registry group 0: shop items bought for currency.
    std::vector<Tile> shopTiles;
    // Registry group 1: levels unlocked by a rewarded video.
    std::vector<Tile> levelTiles;

    RewardButton freeReward;
    RewardButton videoReward;

    // The showcase shows one featured item at a time with the controller's shared overlays.
    // Its items use the global lock, so the one on show is the current lock item and its
    // unlock control opens the dialog directly.
    Ref<SceneObject> showcaseOpen;
    Ref<SceneObject> showcase;
    std::vector<Ref<LockItem>> featured;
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
    Ref<SceneObject> multiplierBadge;
    Ref<Label> multiplierLabel;
    Ref<SceneObject> rewardDialog;
    Ref<SceneObject> rewardYes;
    Ref<SceneObject> rewardClose;
    Ref<Label> rewardAmountLabel;
};

// Builds the economy of the portrait scene "game 1" under `parent` (a root of its own when
// null): the controller with its balance label, registry and the two sounds from the resource
// library (a missing one is a warning and stays silent), the level and shop tiles, the free
// and video reward buttons, the showcase and the three dialogs, wired to the controller. Call it
// from a scene builder, so that every object is created once its fields are set. The ads facade
// is not part of it.
EconomyContent BuildEconomyContent(Runtime& runtime, SceneObject* parent = nullptr,
                                   EconomyBuildOrder order = EconomyBuildOrder::ItemsFirst);

}  // namespace silkline

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/ListOfList.h"
#include "game/economy/TypeOfLock.h"
#include "game/economy/TypeOfReward.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/ui/Label.h"

namespace silkline {

class LockItem;
class TimeBasedItem;

// The economy controller, one per scene: the balance and its persistence, the registry of
// lockable items with their indexes, multipliers and prices, the reward amounts, the current lock
// item with the shared lock overlays, and the three dialogs (simple lock, shop lock, reward)
// through which rewarded videos and purchases are made.
//
// Every change of the balance goes through AddCurrency, except the web-shooter's one unit per
// shot, which increments `currency` and then calls SaveCurrency and UpdateCurrencyUI.
class RewardedVideoController : public Component {
public:
    static inline Static<Ref<RewardedVideoController>> Instance;

    bool debug = false;
    bool noLockItems = false;
    Ref<LockItem> currentLockItem;
    std::vector<ListOfList> lockItems;
    bool autogenerateShopPrices = false;
    bool useCustomCurrency = false;
    int32_t currency = 0;
    bool dontUseMultipliers = false;
    std::vector<float> itemsRewardMultiplier{1.0f, 1.25f, 1.25f, 2.0f, 3.0f, 4.0f, 5.0f};
    // Optional; shown and hidden through its parent object, the badge.
    Ref<Label> multiplierLabel;
    Ref<Label> currencyLabel;
    Ref<Label> currentLockItemPriceLabel;
    Ref<Label> buyPriceLabel;
    Ref<SceneObject> simpleLockUI;
    Ref<SceneObject> simpleLockDialogUI;
    Ref<SceneObject> shopLockUI;
    Ref<SceneObject> shopLockDialogUI;
    Ref<SceneObject> rewardDialogUI;
    Ref<Label> rewardAmountLabel;
    int32_t videoRewardAmount = 2000;
    int32_t freeRewardAmount = 500;

private:
    Ref<TimeBasedItem> currentTimeBasedItem;

public:
    Ref<AudioClip> successSound;
    Ref<AudioClip> denySound;

private:
    Ref<AudioSource> aSource;

public:
    // Raised once when the controller first starts, if anyone listens.
    static inline Static<Event<>> OnRewardedVideoControllerLoad;

    // ---- currency
    // Adds `value` (negative to spend) scaled by the multiplier at `itemIndex` (-1: none).
    // Returns `value` for -1, else the scaled amount.
    int32_t AddCurrency(int32_t value, int32_t itemIndex);
    bool CanBuy(int32_t price) const;
    void SaveCurrency();
    void UpdateCurrencyUI();
    void FreeReward();
    void VideoReward();
    int32_t GetItemRewardMultiplierByIndex(int32_t itemIndex) const;
    // The timer text of the reward buttons: "2m:05s" up to an hour, "1h:00m" above.
    static std::string SecondsToTime(float seconds);
    // The controller a component took, or the current one once that is gone.
    static RewardedVideoController* TakenOrCurrent(const Ref<RewardedVideoController>& taken);

    // ---- current lock item and the shared overlays
    void SetLockItem(LockItem& item);
    void ClearLockItem();
    void UpdateLockUI(TypeOfLock typeLock, bool flag);
    void CloseLockUI(TypeOfLock typeLock);

    // ---- dialogs
    void ShowSimpleLockDialog();
    void CloseSimpleLockDialog();
    void SimpleLockDialogYes();
    void ShowShopLockDialog();
    void CloseShopLockDialog();
    void ShopLockDialogYes();
    void ShowRewardDialog(TypeOfReward rewardType);
    void CloseRewardDialog();
    void RewardDialogYes();
    void SetTimeBasedItem(TimeBasedItem& item);
    void ShowVideoBanner();
    void PlaySound(const Ref<AudioClip>& clip);

    // Read-only views of private state, for the shop screen and for tests.
    const std::vector<Ref<LockItem>>& ShopItems() const { return shopItems; }
    const Ref<TimeBasedItem>& CurrentTimeBasedItem() const { return currentTimeBasedItem; }
    TypeOfReward CurrentRewardType() const { return currentRewardType; }
    int32_t StartVideoRewardAmount() const { return startVideoRewardAmount; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDisabled() override;

private:
    void CheckForVideoAds();
    void InitAudioOutput();
    void InitListItems();
    void InitLockItems();
    // Earlier versions kept a Shop item that had loaded before the registry build under the key
    // of its registry position until its next initialisation, and under its shop number after
    // it. Once, the first time the store meets this version: a 1 under such an item's position
    // key becomes a 1 under its shop number, so that a purchase made in that window stays
    // bought. Where the position key is also another item's shop-number key, that item keeps
    // its 1 too: which of the two was paid for cannot be told, and neither purchase is lost.
    void KeepPurchasesUnderPositionKeys();
    void CheckForVideoRewardIncrease();
    void UpdateRewardLabel(int32_t value);
    void ClearTimeBasedItem();
    void PlaySuccess();
    void PlayDeny();

    // Where an entry stands in the registry: its position number (`realIndex`) and, for a Shop
    // item, its shop number (`itemIndex`, -1 otherwise) and how many Shop items come before it
    // in its group.
    struct RegistryPlace {
        size_t group = 0;
        size_t entry = 0;
        int32_t offset = 0;
        int32_t position = 0;
        int32_t shopNumber = -1;
        int32_t shopCount = -1;
    };
    // Calls visit(entry, item or null, place) for every entry, in registry order.
    template <class F>
    void ForEachRegistryEntry(F&& visit);
    // The dialogs' eight handlers on the facade's reward events, in the order they are
    // registered; removed again when the controller is disabled.
    template <class F>
    void ForEachDialogHandler(F&& apply);
    void ShowMultiplierBadge(bool shown);

    std::vector<Ref<LockItem>> shopItems;
    int32_t startVideoRewardAmount = 0;
    TypeOfReward currentRewardType = TypeOfReward::Free;
    int32_t startCurrency = 0;
};

}  // namespace silkline

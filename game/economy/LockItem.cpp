/*
 * Keeps an item's locked state in step between memory, the settings store and the overlay.
 * Enabling loads the state, and later initialisations also apply it; Lock and Unlock change all
 * three together. Global items reach the shared overlay and dialogs through the controller, and
 * initialise again whenever the rewarded-video event is raised.
 */
#include "game/economy/LockItem.h"

#include "game/ads/AdsManager.h"
#include "game/economy/RewardedVideoController.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

RewardedVideoController* LockItem::Controller() const {
    return RewardedVideoController::TakenOrCurrent(RVC);
}

const std::string& LockItem::KeyForWriting() {
    if (storeKey.empty()) storeKey = KeyFor(typeLock, itemIndex);
    return storeKey;
}

// Index 3 gives "shopitem_3_quantity" for a Shop item and "lockitem_3" otherwise, so two items of
// one type with the same index share their stored state.
std::string LockItem::KeyFor(TypeOfLock type, int32_t index) {
    const std::string number = std::to_string(index);
    return type == TypeOfLock::Shop ? "shopitem_" + number + "_quantity" : "lockitem_" + number;
}

void LockItem::InitLockItem() {
    RVC = RewardedVideoController::Instance;
    storeKey = KeyFor(typeLock, itemIndex);
    // A missing key reads as 0, so an item never stored starts locked.
    available = SettingsStore::Current().GetInt(storeKey, 0) == 1;
    if (!isInitialized) {
        // The first call (the registry's or the item's own, whichever comes first) only loads:
        // the indexes may still change.
        isInitialized = true;
        return;
    }
    if (useGlobalLock) {
        if (RewardedVideoController* controller = Controller()) controller->SetLockItem(*this);
    }
    // This runs before the stored state is considered: such an item is written as unlocked even if
    // the store held 0, and OnLockItemUnlock is raised each time.
    if (!lockOnStart) {
        Unlock();
        return;
    }
    if (!available) Lock();
}

void LockItem::ShowLockDialog() {
    // The controller the item took at its initialisation, like every other call the item makes:
    // a newer controller does not take over the items that already belong to an older one.
    RewardedVideoController* controller = Controller();
    if (!controller) return;
    controller->SetLockItem(*this);
    if (typeLock == TypeOfLock::Shop) {
        controller->ShowShopLockDialog();
    } else {
        controller->ShowSimpleLockDialog();
    }
}

void LockItem::Lock() {
    available = false;
    SettingsStore::Current().SetInt(KeyForWriting(), 0);
    UpdateLockUI(false);
}

// The state is stored before the event is raised, so handlers that read the store already find 1.
void LockItem::Unlock() {
    available = true;
    SettingsStore::Current().SetInt(KeyForWriting(), 1);
    UpdateLockUI(true);
    AdsManager::OnRewardedVideoShown.Unsubscribe(this, &LockItem::Unlock);
    if (!OnLockItemUnlock.IsEmpty()) OnLockItemUnlock.Raise();
}

void LockItem::Buy() {
    RewardedVideoController* controller = Controller();
    // A balance equal to the price is enough: at a price of 100, 100 buys and 99 leaves everything
    // unchanged.
    if (!controller || controller->currency < price) return;
    controller->AddCurrency(-price, -1);
    Unlock();
}

// `flag` means unlocked, hence the negation for the local overlay: true hides it.
void LockItem::UpdateLockUI(bool flag) {
    if (!useGlobalLock) {
        if (SceneObject* overlay = localLockUI.Get()) {
            overlay->SetShown(!flag);
        } else {
            Log::Warning("Item's local LockUI not found!");
        }
        return;
    }
    if (RewardedVideoController* controller = Controller())
        controller->UpdateLockUI(typeLock, flag);
}

void LockItem::OnEnabled() {
    InitLockItem();
    // Subscribing after the first load means a later video event takes the applying path, not the
    // load-only one.
    if (useGlobalLock) AdsManager::OnRewardedVideoShown.Subscribe(this, &LockItem::InitLockItem);
}

void LockItem::OnDisabled() {
    if (RewardedVideoController* controller = Controller()) {
        controller->CloseLockUI(typeLock);
        controller->ClearLockItem();
    }
    if (useGlobalLock) AdsManager::OnRewardedVideoShown.Unsubscribe(this, &LockItem::InitLockItem);
}

}  // namespace silkline

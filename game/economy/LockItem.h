#pragma once

#include <cstdint>
#include <string>

#include "game/economy/TypeOfLock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"

namespace silkline {

class RewardedVideoController;

// Something the player may have to unlock first: a level tile, a shop item, an upgrade button.
// A Simple item is unlocked by a rewarded video, a Shop item bought for its price. The state is
// kept in the settings store under a key built from `itemIndex` (KeyFor).
//
// A global item (`useGlobalLock`) uses the controller's shared overlay of its kind and takes part
// in the current-lock-item bookkeeping: enabling it makes it current, disabling it clears the
// current item. Other items show and hide their own `localLockUI`.
class LockItem : public Component {
public:
    TypeOfLock typeLock = TypeOfLock::Simple;
    // Only items with this set can stay locked: the others unlock themselves whenever they are
    // initialised after the first time.
    bool lockOnStart = false;
    bool available = false;
    bool useGlobalLock = true;
    int32_t itemIndex = 0;
    int32_t realIndex = 0;
    Ref<SceneObject> localLockUI;
    Ref<RewardedVideoController> RVC;
    bool isInitialized = false;
    int32_t price = 100;

    static inline Static<Event<>> OnLockItemUnlock;

    // Loads the stored state; from the second call on also applies it.
    void InitLockItem();
    // The tap on a locked item: makes it the controller's current lock item and opens the lock
    // dialog of its kind.
    void ShowLockDialog();
    void Unlock();
    void Lock();
    // Pays the price and unlocks, when the balance covers it.
    virtual void Buy();

    const std::string& StoreKey() const { return storeKey; }
    // "shopitem_<index>_quantity" for a Shop item, "lockitem_<index>" for a Simple one.
    static std::string KeyFor(TypeOfLock type, int32_t index);

protected:
    // Subclasses that initialise themselves may replace these two as a whole.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void UpdateLockUI(bool flag);
    // The controller taken at the latest initialisation, or the current one when that is gone.
    RewardedVideoController* Controller() const;
    // The key of the latest initialisation; an item stored before its first one builds it now
    // rather than writing under an empty key.
    const std::string& KeyForWriting();

    std::string storeKey;
};

}  // namespace silkline

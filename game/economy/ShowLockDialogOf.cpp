/*
 * Clears the current lock item, ending its reward-video subscription, before opening the dialog; a
 * null controller skips that.
 */
#include "game/economy/ShowLockDialogOf.h"

#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"

namespace silkline {

void ShowLockDialogOf(LockItem& item, RewardedVideoController* economy) {
    if (economy) economy->ClearLockItem();
    item.ShowLockDialog();
}

}  // namespace silkline

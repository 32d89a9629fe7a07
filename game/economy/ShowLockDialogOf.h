#pragma once

namespace silkline {

class LockItem;
class RewardedVideoController;

// Opens the lock dialog of `item`, whichever item the dialog held before: the controller's
// SetLockItem only gives way to a global item that is current, where a tap must take over.
void ShowLockDialogOf(LockItem& item, RewardedVideoController* economy);

}  // namespace silkline

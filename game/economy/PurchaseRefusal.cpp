/*
 * A refused click starts the flash, shows the line and remembers the item; later frames hide the
 * line once the dialog closes or holds another item.
 */
#include "game/economy/PurchaseRefusal.h"

#include <string>

#include "platform/core/SceneObject.h"

namespace silkline {

std::string PurchaseRefusal::MissingText(int64_t coins) {
    return "You need " + std::to_string(coins) + (coins == 1 ? " more coin" : " more coins");
}

void PurchaseRefusal::Confirmed() {
    const RewardedVideoController* controller = economy.Get();
    if (!controller) return;
    const SceneObject* dialog = controller->shopLockDialogUI.Get();
    LockItem* item = controller->currentLockItem.Get();
    if (!dialog || !dialog->IsShown() || !item || controller->currency >= item->price) return;
    refused_ = Ref<LockItem>(*item);
    if (Flash* flash = price.Get()) flash->Start();
    if (Label* line = missing.Get()) {
        // Widened before subtracting, since a negative balance could push the difference past 32
        // bits. Price 500 with balance 499 gives 1, the singular text.
        line->SetText(MissingText(int64_t{item->price} - controller->currency));
        line->Object().Show();
    }
}

void PurchaseRefusal::OnFrame() {
    Label* line = missing.Get();
    if (!line || !line->Object().IsShownSelf()) return;
    const RewardedVideoController* controller = economy.Get();
    const SceneObject* dialog = controller ? controller->shopLockDialogUI.Get() : nullptr;
    // An empty refused_ never matches, so a line already visible before any refusal is hidden too.
    const bool same = controller && refused_ && controller->currentLockItem == refused_;
    if (!dialog || !dialog->IsShown() || !same) {
        line->Object().Hide();
        refused_.Reset();
    }
}

}  // namespace silkline

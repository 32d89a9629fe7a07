#pragma once

#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/presentation/Flash.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace silkline {

// What the player sees when the shop lock dialog refuses a purchase: the controller only plays
// its deny sound, so the price flashes and a line beside the dialog's own texts says how many
// coins are missing. Bound to the dialog's confirm control after the controller, it finds the
// dialog still open over an item the balance does not cover. On an object that stays shown.
class PurchaseRefusal : public Component {
public:
    Ref<RewardedVideoController> economy;
    Ref<Flash> price;
    Ref<Label> missing;

    // The confirm control's click.
    void Confirmed();

    static std::string MissingText(int64_t coins);

protected:
    void OnFrame() override;

private:
    // The item the line speaks of; another item in the dialog clears it.
    Ref<LockItem> refused_;
};

}  // namespace silkline

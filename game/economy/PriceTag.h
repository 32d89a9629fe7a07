#pragma once

#include "game/economy/LockItem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace silkline {

// Shows a lockable item's price on a label. The registry may only work the price out while the
// scene is created, so the label is filled when it first shows, and again whenever it shows.
class PriceTag : public Component {
public:
    Ref<LockItem> item;
    Ref<Label> label;

protected:
    void OnEnabled() override;
};

}  // namespace silkline

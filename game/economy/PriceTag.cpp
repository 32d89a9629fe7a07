/*
 * Copies the item's price to the label, doing nothing if either is missing.
 */
#include "game/economy/PriceTag.h"

#include <string>

namespace silkline {

void PriceTag::OnEnabled() {
    const LockItem* lock = item.Get();
    Label* text = label.Get();
    if (lock && text) text->SetText(std::to_string(lock->price));
}

}  // namespace silkline

/*
 * Compares the button's level index with its category's live level each frame.
 */
#include "game/shop/SelectedLevelMark.h"

#include "game/shop/ShopItem.h"

namespace silkline {

void SelectedLevelMark::OnFrame() {
    SceneObject* target = mark.Get();
    const UpgradeButton* level = button.Get();
    if (!target || !level) return;
    bool selected = false;
    if (const ShopItem* item = level->shopItem.Get()) {
        // A negative category index becomes a huge one here, so the size check below rejects it
        // too.
        const auto category = static_cast<size_t>(level->itemCategoryIndex);
        selected = level->available && category < item->itemUpgrades.size() &&
                   item->itemUpgrades[category].lvl == level->itemIndex;
    }
    target->SetShown(selected);
}

}  // namespace silkline

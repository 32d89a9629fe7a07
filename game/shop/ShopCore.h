#pragma once

#include <cstdint>
#include <vector>

#include "game/shop/ShopItem.h"
#include "game/shop/Upgrade.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace silkline {

// The shop's catalogue, one per scene: the designer's upgrade templates (one per category) and
// the shop items, each of which gets its own live copy of every template when the catalogue is
// created. The copies take their settings keys from the index that each shop item's lockable
// item holds at that moment, so the scene must create the catalogue after whatever assigns
// those indexes, and always in the same order.
class ShopCore : public Component {
public:
    static inline Static<Ref<ShopCore>> Instance;

    // The order is the category order.
    std::vector<Upgrade> upgradeList;
    // In the order of the shop screen's carousel items.
    std::vector<ShopItem> shopItems;

    // Both check the position: a bad one writes an error line and gives an empty list, or
    // nullptr (a pointer for this call only).
    std::vector<int32_t> GetResultIndexesByIndex(int32_t index) const;
    ShopItem* GetShopItemByIndex(int32_t index);

protected:
    void OnCreated() override;

private:
    void InitUpgrades();
    const ShopItem* Item(int32_t index) const;
};

}  // namespace silkline

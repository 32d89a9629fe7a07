/*
 * Publishes itself as the scene's Instance and then gives each shop item its copies of the upgrade
 * templates. Both lookups go through Item, which logs a bad position and returns nullptr.
 */
#include "game/shop/ShopCore.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace silkline {

void ShopCore::OnCreated() {
    Instance = Ref<ShopCore>(this);
    InitUpgrades();
}

void ShopCore::InitUpgrades() {
    for (ShopItem& shopItem : shopItems)
        shopItem.Init(upgradeList);
}

const ShopItem* ShopCore::Item(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < shopItems.size()) {
        return &shopItems[static_cast<size_t>(index)];
    }
    Log::Error("ShopCore has no shop item at position " + std::to_string(index));
    return nullptr;
}

std::vector<int32_t> ShopCore::GetResultIndexesByIndex(int32_t index) const {
    const ShopItem* shopItem = Item(index);
    return shopItem ? shopItem->GetResultIndexes() : std::vector<int32_t>{};
}

ShopItem* ShopCore::GetShopItemByIndex(int32_t index) {
    // The cast is allowed because this method is not const, so shopItems is not const either; it
    // lets both lookups share one check.
    return const_cast<ShopItem*>(std::as_const(*this).Item(index));
}

}  // namespace silkline

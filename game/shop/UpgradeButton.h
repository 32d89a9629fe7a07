#pragma once

#include <cstdint>
#include <string>

#include "game/economy/LockItem.h"
#include "game/shop/UpgradeButtonStatus.h"
#include "game/shop/UpgradeLvlUpType.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace silkline {

struct ShopItem;

// The button of one level of one upgrade category of the shop item on show. It is a lockable
// item of the Shop kind, so that the economy's shop lock dialog shows its price and completes
// the purchase through Buy. Everything it shows is derived again from the catalogue and the
// settings store at every InitLockItem, which the shop screen calls whenever the shop item on
// show or a level changes.
//
// A press on an IncrementLvl button opens the shop lock dialog for its level; a press on a
// CustomLvl button selects its level if it is owned. Creation, enabling and disabling do
// nothing: the button takes no part in the base's start-up, registrations or overlays. Its own
// InitLockItem, Unlock and UpdateLockUI stand beside the base's; only Buy overrides.
class UpgradeButton : public LockItem {
public:
    using UpgradeButtonPress = Event<int32_t, int32_t>;

    // A designer setting that nothing reads.
    bool hidePriceOnUnavailable = false;
    Ref<ShopItem> shopItem;
    UpgradeButtonStatus buttonStatus = UpgradeButtonStatus::AvailableForBuy;
    Ref<Label> priceLabel;
    Ref<Sprite> upgradeIcon;
    // The owned marker, shown only while the level is Bought.
    Ref<SceneObject> currentUI;
    int32_t itemCategoryIndex = 0;
    UpgradeLvlUpType lvlUpType = UpgradeLvlUpType::IncrementLvl;

    // Raised on every press with (category index, level index).
    static inline Static<UpgradeButtonPress> OnUpgradeButtonPress;

    // Shows level `newIndex` of category `categoryIndex` of the shop item. The first level of a
    // CustomLvl category is granted, and selected, the first time a button shows it.
    void InitLockItem(int32_t categoryIndex, int32_t newIndex, ShopItem& newShopItem);
    void SetItemPrice(int32_t newPrice);
    // Sets the level's purchase flag and takes the level: selects it (CustomLvl) or raises the
    // category by one (IncrementLvl); then repaints the shop.
    void Unlock();
    void SelectItem();
    void DeselectItem() {}
    void Buy() override;
    void ShowUpgradeBuyDialog();

    const std::string& PrefKey() const { return prefKey; }

protected:
    void OnEnabled() override {}
    void OnDisabled() override {}
    void OnPress(bool down) override;

private:
    void UpdateButtonStatus();
    void UpdateIcon();
    void UpdateLockUI();

    std::string prefKey;
};

}  // namespace silkline

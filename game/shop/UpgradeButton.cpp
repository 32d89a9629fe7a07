#include "game/shop/UpgradeButton.h"

#include <string>

#include "game/economy/RewardedVideoController.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopUIController.h"
#include "game/shop/Upgrade.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

void UpgradeButton::InitLockItem(int32_t categoryIndex, int32_t newIndex, ShopItem& newShopItem) {
    RVC = RewardedVideoController::Instance;
    itemIndex = newIndex;
    itemCategoryIndex = categoryIndex;
    shopItem = Ref<ShopItem>(newShopItem);

    const Upgrade* upgrade = newShopItem.GetUpgradeByIndex(categoryIndex);
    if (!upgrade) {
        // The shop item has no such category (the error line is written): the button shows a
        // locked level that costs nothing and owns nothing, and no flag is read or written.
        lvlUpType = UpgradeLvlUpType::IncrementLvl;
        buttonStatus = UpgradeButtonStatus::Locked;
        prefKey.clear();
        available = false;
        UpdateButtonStatus();
        SetItemPrice(0);
        return;
    }
    lvlUpType = upgrade->lvlUpType;
    buttonStatus = upgrade->UpgradeLvlStatus(itemIndex);
    prefKey = upgrade->prefKey + "_" + std::to_string(itemIndex) + "_Bought";
    const int32_t basicUpgradePrice = upgrade->basicUpgradePrice;

    const bool bought = SettingsStore::Current().GetInt(prefKey, 0) == 1;
    available = bought;
    if (lvlUpType == UpgradeLvlUpType::CustomLvl) {
        buttonStatus = bought ? UpgradeButtonStatus::Bought : UpgradeButtonStatus::AvailableForBuy;
        // The first look of a selectable category comes with its first level. Unlock repaints
        // the shop, which may initialise this very button again: that nested call finds the
        // flag set and grants nothing.
        if (!bought && itemIndex == 0) Unlock();
    }
    UpdateButtonStatus();
    UpdateIcon();
    SetItemPrice(Upgrade::PriceOfLevel(basicUpgradePrice, itemIndex));
}

void UpgradeButton::SetItemPrice(int32_t newPrice) {
    price = newPrice;
    Label* label = priceLabel.Get();
    if (!label) return;
    label->SetText(std::to_string(price));
    // The same button shows other shop items' levels later: a price hidden for a level bought on
    // one must come back for a level that is not bought on the next.
    label->Object().SetShown(buttonStatus != UpgradeButtonStatus::Bought);
}

void UpgradeButton::Unlock() {
    ShopItem* item = shopItem.Get();
    if (!item || prefKey.empty()) return;
    // The flag first: the level change right after it saves the store.
    SettingsStore::Current().SetInt(prefKey, 1);
    if (lvlUpType == UpgradeLvlUpType::CustomLvl) {
        item->SetUpgradeLvlByIndex(itemCategoryIndex, itemIndex);
    } else {
        item->UpgradeByIndex(itemCategoryIndex);
    }
    UpdateLockUI();
}

void UpgradeButton::SelectItem() {
    if (available) {
        if (ShopItem* item = shopItem.Get())
            item->SetUpgradeLvlByIndex(itemCategoryIndex, itemIndex);
    }
    UpdateLockUI();
}

void UpgradeButton::Buy() {
    RewardedVideoController* controller = RewardedVideoController::TakenOrCurrent(RVC);
    if (!controller || controller->currency < price) return;
    controller->AddCurrency(-price, -1);
    Unlock();
}

void UpgradeButton::ShowUpgradeBuyDialog() {
    // Another item may still be current, and a global one would only give way.
    if (RewardedVideoController* controller = RewardedVideoController::TakenOrCurrent(RVC))
        controller->ClearLockItem();
    ShowLockDialog();
}

void UpgradeButton::OnPress(bool down) {
    if (!down) return;
    if (lvlUpType == UpgradeLvlUpType::CustomLvl) {
        SelectItem();
    } else {
        ShowUpgradeBuyDialog();
    }
    if (!OnUpgradeButtonPress.IsEmpty()) OnUpgradeButtonPress.Raise(itemCategoryIndex, itemIndex);
}

void UpgradeButton::UpdateLockUI() {
    if (ShopUIController* shop = ShopUIController::Instance.Get())
        shop->RepaintUpgradeButtons(false);
    UpdateButtonStatus();
    UpdateIcon();
}

void UpgradeButton::UpdateButtonStatus() {
    const bool bought = buttonStatus == UpgradeButtonStatus::Bought;
    // An IncrementLvl overlay marks the levels past the next one to buy; a CustomLvl overlay
    // marks the levels not owned yet.
    const bool locked = !bought && (lvlUpType == UpgradeLvlUpType::CustomLvl ||
                                    buttonStatus == UpgradeButtonStatus::Locked);
    if (SceneObject* overlay = localLockUI.Get()) overlay->SetShown(locked);
    if (SceneObject* marker = currentUI.Get()) marker->SetShown(bought);
}

void UpgradeButton::UpdateIcon() {
    const ShopItem* item = shopItem.Get();
    Sprite* sprite = upgradeIcon.Get();
    if (!item || !sprite) return;
    const UpgradeIcons icons = item->GetUpgradeIconByIndex(itemCategoryIndex, itemIndex);
    const std::string& chosen =
        buttonStatus == UpgradeButtonStatus::AvailableForBuy ? icons.iconOn : icons.iconOff;
    if (!chosen.empty()) sprite->SetImage(chosen);
}

}  // namespace silkline

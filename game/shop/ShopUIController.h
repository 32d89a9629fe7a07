#pragma once

#include <vector>

#include "game/shop/CategoryButton.h"
#include "game/shop/ListOfUpgradeButtonLists.h"
#include "game/shop/SelectScript.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/core/Template.h"

namespace silkline {

class LockItem;
class ShopCore;
struct ShopItem;

// The shop screen: a carousel whose items are the catalogue's shop items (by position), and
// below it one category button per upgrade category, each with a submenu of level buttons. The
// categories are shown only while the shop item on show is owned (or has no lock at all), and
// every level button is initialised again whenever the item on show or a level changes.
//
// In generator mode the category and level buttons are made from the three templates when the
// screen first starts; otherwise the designer places them and lists them here.
class ShopUIController : public SelectScript {
public:
    static inline Static<Ref<ShopUIController>> Instance;

    bool useShopItemsGenerator = true;
    // Carries a grid for the category buttons.
    Ref<SceneObject> categoryContainer;
    Template categoryButtonTemplate;
    // For IncrementLvl and CustomLvl categories.
    Template upgradeButtonSimpleTemplate;
    Template upgradeButtonSelectableTemplate;
    // One per category, in category order.
    std::vector<Ref<CategoryButton>> categoryButtons;
    std::vector<ListOfUpgradeButtonLists> upgradeButtons;

    void SwitchLeft() override;
    void SwitchRight() override;
    // Initialises every level button again for the shop item on show; does nothing while the
    // categories are hidden.
    void RepaintUpgradeButtons(bool closeSubmenu);

    const Ref<LockItem>& CurrentLockItem() const { return currentLockItem; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void BuildShopUI();
    void UpdateUpgradeButtons();
    void SelectCurrentLockItem();
    void UpdateShopVisibility();
    void ShowShop();
    // The shop item on show, or nullptr after an error line (no catalogue, or fewer shop items
    // than carousel items).
    ShopItem* ShownShopItem();

    Ref<LockItem> currentLockItem;
    Ref<ShopCore> shopCore;
};

}  // namespace silkline

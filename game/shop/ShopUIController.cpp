/*
 * Turns the catalogue's upgrade templates into category and level buttons and keeps them in step
 * with the carousel item on show. OnStarted builds or binds the buttons once. After that a switch
 * picks the current lock again, and both a switch and an unlock refresh the visibility and the
 * buttons for levelIndex. categoryButtons and upgradeButtons are parallel lists whose position is
 * the category index.
 */
#include "game/shop/ShopUIController.h"

#include <string>

#include "game/economy/LockItem.h"
#include "game/shop/ShopCore.h"
#include "game/shop/ShopItem.h"
#include "game/shop/Upgrade.h"
#include "game/shop/UpgradeButton.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Grid.h"

namespace silkline {

namespace {

void Reposition(const SceneObject* object) {
    if (!object) return;
    if (Grid* grid = object->Find<Grid>()) grid->Reposition();
}

}  // namespace

void ShopUIController::OnCreated() {
    // The base sets maxIndex and shows the first item; without it the switches would not wrap
    // properly.
    SelectScript::OnCreated();
    Instance = Ref<ShopUIController>(this);
}

void ShopUIController::OnStarted() {
    // The base OnStarted is not called, so its help check is repeated here.
    if (openHelpOnStart) OpenHelp();
    // ShopCore sets Instance in its own OnCreated; reading it in this object's OnCreated would
    // depend on which was created first.
    shopCore = ShopCore::Instance;
    BuildShopUI();
    UpdateUpgradeButtons();
}

void ShopUIController::OnEnabled() {
    LockItem::OnLockItemUnlock.Subscribe(this, &ShopUIController::ShowShop);
}

void ShopUIController::OnDisabled() {
    LockItem::OnLockItemUnlock.Unsubscribe(this, &ShopUIController::ShowShop);
}

void ShopUIController::SwitchLeft() {
    // The base must move levelIndex first, as the update looks up the lock and the shop item by
    // it.
    SelectScript::SwitchLeft();
    UpdateUpgradeButtons();
}

void ShopUIController::SwitchRight() {
    SelectScript::SwitchRight();
    UpdateUpgradeButtons();
}

ShopItem* ShopUIController::ShownShopItem() {
    ShopCore* core = shopCore.Get();
    return core ? core->GetShopItemByIndex(levelIndex) : nullptr;
}

void ShopUIController::BuildShopUI() {
    ShopCore* core = shopCore.Get();
    if (!core) {
        Log::Error("ShopUIController on " + Object().Name() + " found no ShopCore");
        return;
    }
    Runtime& runtime = GetRuntime();
    // Null when no shop item has this position; the buttons are then still made or found, but not
    // initialised.
    ShopItem* shown = ShownShopItem();
    const std::vector<Upgrade>& templates = core->upgradeList;
    for (size_t c = 0; c < templates.size(); ++c) {
        const Upgrade& upgradeTemplate = templates[c];
        const auto category = static_cast<int32_t>(c);

        // ---- the category button, and the grid of its level buttons
        Ref<SceneObject> buttonObject;
        CategoryButton* button = nullptr;
        if (useShopItemsGenerator) {
            buttonObject = runtime.Spawn(categoryButtonTemplate, categoryContainer.Get());
            if (buttonObject) button = buttonObject->Find<CategoryButton>();
            // Listed even when the template failed, so that positions stay category indexes.
            categoryButtons.emplace_back(button);
            upgradeButtons.emplace_back();
        } else if (c < categoryButtons.size() && categoryButtons[c]) {
            button = categoryButtons[c].Get();
            buttonObject = Ref<SceneObject>(button->Object());
        }
        if (!button) {
            Log::Error("ShopUIController has no category button for category " +
                       std::to_string(category));
        } else {
            button->SetIcon(upgradeTemplate.categoryIcon);
        }
        Grid* grid = buttonObject ? buttonObject->FindInChildren<Grid>(true) : nullptr;
        // Without a grid the level buttons hang directly under the category button's object;
        // without that object, generated levels are reported and skipped.
        SceneObject* levelParent = grid ? &grid->Object() : buttonObject.Get();

        // ---- one level button per level of the template
        const Template& levelTemplate = upgradeTemplate.lvlUpType == UpgradeLvlUpType::CustomLvl
                                            ? upgradeButtonSelectableTemplate
                                            : upgradeButtonSimpleTemplate;
        // A maxLvl of 3 gives levels 0, 1 and 2.
        for (int32_t l = 0; l < upgradeTemplate.maxLvl; ++l) {
            UpgradeButton* level = nullptr;
            if (useShopItemsGenerator) {
                if (levelParent) {
                    Ref<SceneObject> made = runtime.Spawn(levelTemplate, levelParent);
                    if (made) level = made->FindInChildren<UpgradeButton>(true);
                }
            } else if (c < upgradeButtons.size() &&
                       static_cast<size_t>(l) < upgradeButtons[c].upgradeButtons.size()) {
                level = upgradeButtons[c].upgradeButtons[static_cast<size_t>(l)].Get();
            }
            if (!level) {
                Log::Error("ShopUIController has no upgrade button for level " + std::to_string(l) +
                           " of category " + std::to_string(category));
                continue;
            }
            if (shown) level->InitLockItem(category, l, *shown);
            // Listed only now: a repaint that the initialisation caused skips this button.
            if (useShopItemsGenerator) upgradeButtons[c].upgradeButtons.emplace_back(level);
        }
        // Laid out after the level buttons are made, since an earlier layout would not include
        // them.
        if (grid) grid->Reposition();
    }
    Reposition(categoryContainer.Get());
}

void ShopUIController::UpdateUpgradeButtons() {
    // The order matters: visibility reads the lock picked here, and the repaint gives up when
    // visibility has hidden the container.
    SelectCurrentLockItem();
    UpdateShopVisibility();
    RepaintUpgradeButtons(true);
}

void ShopUIController::SelectCurrentLockItem() {
    // Cleared first, so that an item without a lock, or an index past the items, does not keep the
    // last item's lock.
    currentLockItem.Reset();
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= items.size()) return;
    if (SceneObject* item = items[static_cast<size_t>(levelIndex)].Get())
        currentLockItem = Ref<LockItem>(item->Find<LockItem>());
}

void ShopUIController::UpdateShopVisibility() {
    SceneObject* container = categoryContainer.Get();
    if (!container) return;
    const LockItem* lock = currentLockItem.Get();
    // No lock means a free item, whose upgrades are shown without a purchase.
    container->SetShown(!lock || lock->available);
}

void ShopUIController::ShowShop() {
    // Any item's unlock lands here. The categories belong to the item on show, so they appear
    // only when that one is owned: an unlock elsewhere must not open the upgrades of an item the
    // player has not bought.
    UpdateShopVisibility();
    RepaintUpgradeButtons(true);
}

void ShopUIController::RepaintUpgradeButtons(bool closeSubmenu) {
    const SceneObject* container = categoryContainer.Get();
    // Nothing is initialised while the categories are hidden; the switch or unlock that shows them
    // repaints afterwards.
    if (!container || !container->IsShownSelf()) return;
    ShopItem* shown = ShownShopItem();
    for (size_t c = 0; c < categoryButtons.size(); ++c) {
        if (closeSubmenu) {
            if (CategoryButton* button = categoryButtons[c].Get()) button->ResetSubmenu();
        }
        // Comes after the reset, so submenus still close when there is no shop item to paint from.
        if (c >= upgradeButtons.size() || !shown) continue;
        // A snapshot: the initialisations may repaint again.
        const std::vector<Ref<UpgradeButton>> levels = upgradeButtons[c].upgradeButtons;
        for (const Ref<UpgradeButton>& level : levels) {
            // The button's itemIndex is passed, not its list position, as a level that could not
            // be generated leaves no gap: if level 1 failed, the button of level 2 sits at
            // position 1.
            if (UpgradeButton* button = level.Get())
                button->InitLockItem(static_cast<int32_t>(c), button->itemIndex, *shown);
        }
    }
}

}  // namespace silkline

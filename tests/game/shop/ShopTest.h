#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/LockItem.h"
#include "game/shop/CategoryButton.h"
#include "game/shop/ShopCore.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopUIController.h"
#include "game/shop/Upgrade.h"
#include "game/shop/UpgradeButton.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "tests/game/economy/EconomyTest.h"

namespace silkline::testing {

// A category template with `icons` level icon pairs named "<name><level>on" / "...off".
inline Upgrade Category(const std::string& name,
                        UpgradeLvlUpType type = UpgradeLvlUpType::IncrementLvl, int32_t maxLvl = 5,
                        int32_t minLvl = 0, int icons = -1) {
    Upgrade upgrade;
    upgrade.name = name;
    upgrade.lvlUpType = type;
    upgrade.maxLvl = maxLvl;
    upgrade.minLvl = minLvl;
    upgrade.categoryIcon = name + "_icon";
    upgrade.upgradeIcons = std::make_shared<std::vector<UpgradeIcons>>();
    for (int l = 0; l < (icons < 0 ? maxLvl : icons); ++l) {
        const std::string stem = name + std::to_string(l);
        upgrade.upgradeIcons->push_back({stem + "on", stem + "off"});
    }
    return upgrade;
}

// What the shop screen of a test is made of.
struct ShopRig {
    Ref<ShopCore> core;
    Ref<ShopUIController> screen;
    Ref<SceneObject> container;
    // The carousel items, and the lockable item on each (empty for a free one).
    std::vector<Ref<SceneObject>> items;
    std::vector<Ref<LockItem>> locks;
};

// The economy with a shop: the controller first, then the shop lock items (in the registry, so
// that their indexes are final when the catalogue reads them), the catalogue and the screen.
class ShopTest : public EconomyTest {
protected:
    struct ShopSetup {
        std::vector<Upgrade> categories;
        // One carousel item per entry: true for an item with a shop lock, false for a free one.
        std::vector<bool> locked = {true};
        bool generator = true;
        bool withScreen = true;
    };

    // The category button: a sprite that catches touches, and a sliding submenu with the grid
    // of the level buttons inside it.
    static Template CategoryTemplate(float slideSeconds = 0.5f) {
        return Template("Category", [slideSeconds](SceneObject& root) {
            Runtime& rt = root.GetRuntime();
            root.Add<Sprite>();
            root.Add<TouchArea>();
            SceneObject& submenu = rt.CreateObject("Submenu", &root);
            auto& tween = submenu.Add<PositionTween>();
            tween.duration = slideSeconds;
            tween.playOnEnable = false;
            tween.from = Vector3(0.0f, 0.0f, 0.0f);
            tween.to = Vector3(0.0f, 300.0f, 0.0f);
            SceneObject& grid = rt.CreateObject("Levels", &submenu);
            grid.Add<Grid>();
            auto& button = root.Add<CategoryButton>();
            button.subitems = Ref<SceneObject>(submenu);
            button.tween = Ref<PositionTween>(tween);
        });
    }

    // A level button with its price, its lock overlay and its owned marker.
    static Template LevelTemplate(const std::string& name) {
        return Template(name, [](SceneObject& root) {
            Runtime& rt = root.GetRuntime();
            auto& icon = root.Add<Sprite>();
            icon.image = "designer";
            root.Add<TouchArea>();
            auto& price = rt.CreateObject("Price", &root).Add<Label>();
            SceneObject& lock = rt.CreateObject("Lock", &root);
            SceneObject& owned = rt.CreateObject("Owned", &root);
            auto& button = root.Add<UpgradeButton>();
            button.typeLock = TypeOfLock::Shop;
            button.priceLabel = Ref<Label>(price);
            button.upgradeIcon = Ref<Sprite>(icon);
            button.localLockUI = Ref<SceneObject>(lock);
            button.currentUI = Ref<SceneObject>(owned);
        });
    }

    // Builds the scene; `extra` adds to it after the shop (at the end of the same build).
    void BuildShop(ShopSetup setup, int32_t balance = -1,
                   const std::function<void(Runtime&)>& extra = {}) {
        if (balance >= 0) store().SetInt("shopcurrency", balance);
        Build([&](Runtime& rt) {
            AddController(rt, [](RewardedVideoController& c) { c.lockItems.resize(1); });
            BuildShopContent(rt, setup);
            if (extra) extra(rt);
        });
        Step();  // everything starts
    }

    void BuildShopContent(Runtime& rt, const ShopSetup& setup) {
        SceneObject& carousel = rt.CreateObject("carousel");
        for (size_t i = 0; i < setup.locked.size(); ++i) {
            SceneObject& item = rt.CreateObject("item" + std::to_string(i), &carousel);
            if (i > 0) item.Hide();
            shop.items.emplace_back(item);
            if (!setup.locked[i]) {
                shop.locks.emplace_back();
                continue;
            }
            auto& lock = item.Add<LockItem>();
            lock.typeLock = TypeOfLock::Shop;
            lock.lockOnStart = true;
            lock.useGlobalLock = false;
            lock.price = 1000;
            lock.localLockUI = Ref<SceneObject>(rt.CreateObject("lock", &item));
            controller().lockItems[0].listItems.push_back(ListItem{Ref<LockItem>(lock)});
            shop.locks.emplace_back(lock);
        }

        auto& core = rt.CreateObject("shop core").Add<ShopCore>();
        core.upgradeList = setup.categories;
        for (const Ref<LockItem>& lock : shop.locks) {
            ShopItem entry;
            entry.item = lock;
            core.shopItems.push_back(entry);
        }
        shop.core = Ref<ShopCore>(core);
        if (!setup.withScreen) return;

        SceneObject& container = rt.CreateObject("categories");
        container.Add<Grid>();
        shop.container = Ref<SceneObject>(container);
        auto& screen = rt.CreateObject("shop screen").Add<ShopUIController>();
        screen.items = shop.items;
        screen.useShopItemsGenerator = setup.generator;
        screen.categoryContainer = shop.container;
        screen.categoryButtonTemplate = CategoryTemplate();
        screen.upgradeButtonSimpleTemplate = LevelTemplate("Simple");
        screen.upgradeButtonSelectableTemplate = LevelTemplate("Selectable");
        shop.screen = Ref<ShopUIController>(screen);
    }

    ShopItem& Shown() { return shop.core->shopItems[static_cast<size_t>(shop.screen->levelIndex)]; }
    UpgradeButton& Level(size_t category, size_t level) {
        return *shop.screen->upgradeButtons.at(category).upgradeButtons.at(level);
    }
    CategoryButton& CategoryAt(size_t category) {
        return *shop.screen->categoryButtons.at(category);
    }
    static bool Overlay(const UpgradeButton& button) { return button.localLockUI->IsShownSelf(); }
    static bool Owned(const UpgradeButton& button) { return button.currentUI->IsShownSelf(); }
    static bool PriceShown(const UpgradeButton& button) {
        return button.priceLabel->Object().IsShownSelf();
    }
    static const std::string& Icon(const UpgradeButton& button) {
        return button.upgradeIcon->image;
    }
    // A player's tap on the object, delivered in the next frame.
    void Tap(SceneObject& object) {
        runtime().Tap(object);
        Step();
    }
    void Tap(Component& component) { Tap(component.Object()); }
    // A tap on a level button, with its category's submenu opened first if need be.
    void Tap(UpgradeButton& button) {
        CategoryButton& category = CategoryAt(static_cast<size_t>(button.itemCategoryIndex));
        if (!category.active) Tap(category);
        Tap(button.Object());
    }

    ShopRig shop;
};

}  // namespace silkline::testing

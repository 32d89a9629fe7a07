/*
 * Runs the shop screen over a small carousel and catalogue and checks what its category and level
 * buttons show after the start, a switch or a purchase. One set of buttons serves the whole
 * carousel: it is bound to the shop item on show and repainted while that item is free or owned,
 * and hidden with its last state kept while the item is locked. Stored levels and purchases must
 * be set before BuildShop, since they are read as the scene comes up, and BuildShop must run
 * before the helpers, which read the rig it fills.
 */
#include "game/shop/ShopUIController.h"

#include <gtest/gtest.h>

#include "tests/game/shop/ShopTest.h"

namespace silkline::testing {
namespace {

using Status = UpgradeButtonStatus;

class ShopUIControllerTest : public ShopTest {
protected:
    // One category of each upgrade type, with different level counts, 5 and 3, so a mix-up of
    // templates or lists shows.
    static std::vector<Upgrade> TwoCategories() {
        return {Category("Power", UpgradeLvlUpType::IncrementLvl, 5),
                Category("Colour", UpgradeLvlUpType::CustomLvl, 3)};
    }
    // Buys the carousel item on show through its own Buy, as the shop lock dialog does.
    void BuyShownItem() { shop.locks[static_cast<size_t>(shop.screen->levelIndex)]->Buy(); }
    bool CategoriesShown() { return shop.container->IsShownSelf(); }
    void CountCloses() {
        CategoryButton::OnSubmenuClose.Subscribe(Handler<>::Lambda([this] { ++closeEvents; }));
    }

    int closeEvents = 0;
};

TEST_F(ShopUIControllerTest, TheGeneratorBuildsEveryCategoryAndLevelForTheFirstItem) {
    BuildShop({.categories = TwoCategories(), .locked = {false, true}});
    ShopUIController& screen = *shop.screen;
    EXPECT_TRUE(ShopUIController::Instance == shop.screen);
    ASSERT_EQ(screen.categoryButtons.size(), 2u);
    ASSERT_EQ(screen.upgradeButtons.size(), 2u);
    ASSERT_EQ(screen.upgradeButtons[0].upgradeButtons.size(), 5u);
    ASSERT_EQ(screen.upgradeButtons[1].upgradeButtons.size(), 3u);
    EXPECT_EQ(CategoryAt(0).icon->image, "Power_icon");
    EXPECT_EQ(CategoryAt(1).icon->image, "Colour_icon");
    for (size_t c = 0; c < 2; ++c) {
        // The upgrade type picks the template: IncrementLvl copies Simple, CustomLvl copies
        // Selectable.
        const char* kind = c == 0 ? "Simple" : "Selectable";
        for (size_t l = 0; l < screen.upgradeButtons[c].upgradeButtons.size(); ++l) {
            UpgradeButton& button = Level(c, l);
            EXPECT_EQ(button.Object().Name(), kind);
            EXPECT_TRUE(button.shopItem == Ref<ShopItem>(shop.core->shopItems[0]));
            EXPECT_EQ(button.itemCategoryIndex, static_cast<int32_t>(c));
            EXPECT_EQ(button.itemIndex, static_cast<int32_t>(l));
            // In the category's grid, laid out along its line.
            EXPECT_TRUE(
                button.Object().Parent() ==
                Ref<SceneObject>(CategoryAt(c).Object().FindInChildren<Grid>(true)->Object()));
            EXPECT_EQ(button.Object().LocalPosition().x, 200.0f * static_cast<float>(l));
        }
    }
    EXPECT_EQ(CategoryAt(1).Object().LocalPosition().x, 200.0f) << "the container's grid";
    EXPECT_TRUE(CategoriesShown()) << "the first item is free";
    // Both categories stand at level 0, yet Power's level 0 still has to be bought, while Colour's
    // comes with the free item.
    EXPECT_EQ(Level(0, 0).buttonStatus, Status::AvailableForBuy);
    EXPECT_EQ(Level(1, 0).buttonStatus, Status::Bought) << "granted, and repainted";
}

TEST_F(ShopUIControllerTest, ALockedItemHidesTheCategoriesUntilItIsUnlocked) {
    BuildShop({.categories = TwoCategories(), .locked = {true}}, 5000);
    EXPECT_FALSE(CategoriesShown());
    // Opened while the item is locked, so that the unlock has a submenu to close.
    CategoryAt(0).ShowSubmenu();
    BuyShownItem();
    EXPECT_TRUE(CategoriesShown());
    EXPECT_FALSE(CategoryAt(0).active) << "the unlock closes the submenus";
    EXPECT_EQ(store().GetInt("ShopItem1_Colour_LVL_0_Bought"), 1);
    EXPECT_EQ(Level(1, 0).buttonStatus, Status::Bought);
}

TEST_F(ShopUIControllerTest, AnUnlockElsewhereLeavesTheCategoriesOfALockedItemHidden) {
    Ref<LockItem> other;
    BuildShop({.categories = TwoCategories(), .locked = {true}}, 5000, [&](Runtime& rt) {
        other = Ref<LockItem>(AddItem(rt, "other", {.type = TypeOfLock::Shop, .index = 70}));
    });
    // The bought item is outside the carousel, so its unlock must not be taken for the shown
    // item's. The assertion first makes sure that the purchase went through.
    other->Buy();
    ASSERT_TRUE(other->available);
    EXPECT_FALSE(CategoriesShown());
}

TEST_F(ShopUIControllerTest, EachSwitchShowsTheNextItemsCategoriesAndLevels) {
    // The free item has no registry index, so carousel item 1 holds index 1 and item 2 holds 2.
    // These two values make item 1 owned with Power at level 3 and leave item 2 locked.
    store().SetInt("ShopItem1_Power_LVL", 3);
    store().SetInt("shopitem_1_quantity", 1);
    BuildShop({.categories = TwoCategories(), .locked = {false, true, true}});
    ShopUIController& screen = *shop.screen;
    CategoryAt(0).ShowSubmenu();
    CountCloses();

    struct Stop {
        bool right;
        int32_t index;
        bool categories;
        int32_t powerLevel;  // -1: the buttons keep their last state
    };
    int32_t shown = 0;
    // Item 1 is owned, item 2 locked and item 0 free. The third move wraps from 2 to 0, the last
    // one back from 0 to 2.
    for (const Stop& stop : {Stop{true, 1, true, 3}, Stop{true, 2, false, -1},
                             Stop{true, 0, true, 0}, Stop{false, 2, false, -1}}) {
        stop.right ? screen.SwitchRight() : screen.SwitchLeft();
        EXPECT_EQ(screen.levelIndex, stop.index);
        EXPECT_EQ(CategoriesShown(), stop.categories) << "item " << stop.index;
        EXPECT_FALSE(CategoryAt(0).active);
        if (stop.powerLevel >= 0) {
            shown = stop.index;
            EXPECT_TRUE(Level(0, 0).shopItem == Ref<ShopItem>(shop.core->shopItems[shown]));
            for (int32_t l = 0; l < 5; ++l) {
                // With Power at 3, levels 0 to 2 are bought, 3 is for sale and 4 is locked; with
                // Power at 0, level 0 is for sale and the rest are locked.
                const Status expected = l < stop.powerLevel    ? Status::Bought
                                        : l == stop.powerLevel ? Status::AvailableForBuy
                                                               : Status::Locked;
                EXPECT_EQ(Level(0, static_cast<size_t>(l)).buttonStatus, expected)
                    << "item " << stop.index << " level " << l;
            }
        } else {
            // On the first stop at item 2 the buttons still belong to item 1, on the second to
            // item 0.
            EXPECT_TRUE(Level(0, 0).shopItem == Ref<ShopItem>(shop.core->shopItems[shown]))
                << "hidden categories are not repainted";
        }
    }
    EXPECT_EQ(closeEvents, 0) << "switching closes the submenus at once, without the slide";
    EXPECT_TRUE(screen.CurrentLockItem() == shop.locks[2]);
}

TEST_F(ShopUIControllerTest, BuyingTheItemOnShowShowsItsOwnLevels) {
    store().SetInt("ShopItem1_Power_LVL", 2);
    BuildShop({.categories = TwoCategories(), .locked = {false, true}}, 5000);
    shop.screen->SwitchRight();
    ASSERT_FALSE(CategoriesShown());
    // The buttons were last painted for item 0, so the purchase has to bind them to item 1 as well
    // as show them. With Power at 2, level 2 is the next for sale.
    BuyShownItem();
    EXPECT_TRUE(CategoriesShown());
    EXPECT_TRUE(Level(0, 0).shopItem == Ref<ShopItem>(shop.core->shopItems[1]));
    EXPECT_EQ(Level(0, 2).buttonStatus, Status::AvailableForBuy);
}

TEST_F(ShopUIControllerTest, TheDesignersButtonsAreUsedAsPlaced) {
    std::vector<Ref<CategoryButton>> categories;
    std::vector<ListOfUpgradeButtonLists> levels(1);
    BuildShop({.categories = {Category("Power", UpgradeLvlUpType::IncrementLvl, 3)},
               .locked = {false},
               .generator = false},
              -1, [&](Runtime& rt) {
                  // These additions run after the screen is made but in the same build, so the
                  // buttons are in its lists before the step that starts it.
                  Ref<SceneObject> category = rt.Spawn(CategoryTemplate(), shop.container.Get());
                  categories.emplace_back(category->Find<CategoryButton>());
                  SceneObject& grid = category->FindInChildren<Grid>(true)->Object();
                  for (int l = 0; l < 3; ++l) {
                      Ref<SceneObject> level = rt.Spawn(LevelTemplate("Placed"), &grid);
                      levels[0].upgradeButtons.emplace_back(level->Find<UpgradeButton>());
                  }
                  shop.screen->categoryButtons = categories;
                  shop.screen->upgradeButtons = levels;
              });
    ShopUIController& screen = *shop.screen;
    ASSERT_EQ(screen.categoryButtons.size(), 1u);
    ASSERT_EQ(screen.upgradeButtons[0].upgradeButtons.size(), 3u);
    EXPECT_EQ(CategoryAt(0).icon->image, "Power_icon");
    // The placed buttons were given no index or shop item; the screen numbers them 0 to 2 by list
    // order and binds them to the first item.
    for (size_t l = 0; l < 3; ++l) {
        EXPECT_EQ(Level(0, l).itemIndex, static_cast<int32_t>(l));
        EXPECT_TRUE(Level(0, l).shopItem == Ref<ShopItem>(shop.core->shopItems[0]));
    }
    EXPECT_EQ(Level(0, 0).buttonStatus, Status::AvailableForBuy);
    EXPECT_EQ(Level(0, 1).buttonStatus, Status::Locked);
}

TEST_F(ShopUIControllerTest, MissingPiecesAreReportedNotCrashedOn) {
    BuildShop({.categories = TwoCategories(), .locked = {false, false}}, -1, [&](Runtime&) {
        // The missing shop item is reported at the switch to position 1, the empty template
        // already at the start, when the levels of category 1 are to be copied.
        shop.core->shopItems.pop_back();  // one shop item for two carousel items
        shop.screen->upgradeButtonSelectableTemplate = Template();
    });
    EXPECT_TRUE(log.Contains("Can't copy a template that has no recipe"));
    EXPECT_TRUE(log.Contains("ShopUIController has no upgrade button for level 2 of category 1"));
    EXPECT_EQ(shop.screen->upgradeButtons[1].upgradeButtons.size(), 0u);
    log.Clear();
    shop.screen->SwitchRight();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"ShopCore has no shop item at position 1"});
}

TEST_F(ShopUIControllerTest, WithoutACatalogueTheScreenSaysSo) {
    // Uses Build directly, because BuildShop adds a catalogue every time.
    Build([&](Runtime& rt) {
        auto& screen = rt.CreateObject("shop screen").Add<ShopUIController>();
        screen.items = {Ref<SceneObject>(rt.CreateObject("item"))};
        screen.categoryContainer = Ref<SceneObject>(rt.CreateObject("categories"));
    });
    Step();
    EXPECT_TRUE(log.Contains("ShopUIController on shop screen found no ShopCore"));
}

}  // namespace
}  // namespace silkline::testing

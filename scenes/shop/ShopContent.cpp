#include "scenes/shop/ShopContent.h"

#include <memory>
#include <string>
#include <utility>

#include "game/economy/PriceTag.h"
#include "game/presentation/Flash.h"
#include "game/shop/CategoryButton.h"
#include "game/shop/CategoryCaption.h"
#include "game/shop/LevelOutOfReach.h"
#include "game/shop/SelectedLevelMark.h"
#include "game/shop/ShopItem.h"
#include "game/shop/Upgrade.h"
#include "game/shop/UpgradeButton.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyframeCurve.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shared/SceneUi.h"

namespace silkline {

namespace {

// The portrait canvas is 1080 x 1920 UI units around its centre, y up. The shop panel covers it;
// the carousel sits in the upper half, the category buttons in a column on the left below it,
// and each category's submenu slides out to the right of its button, a little below it so that
// the top one leaves the name of the item on show clear.
constexpr float kItemSize = 440.0f;
constexpr float kCarouselY = 450.0f;
constexpr float kCategorySize = 180.0f;
constexpr float kCategorySpacing = 260.0f;
constexpr float kCategoriesY = -20.0f;
constexpr float kSubmenuDrop = 80.0f;
constexpr float kLevelSize = 170.0f;
constexpr float kLevelCellWidth = 220.0f;
constexpr float kLevelCellHeight = 230.0f;
constexpr int kLevelsPerRow = 3;
constexpr float kSubmenuWidth = 720.0f;
constexpr float kSubmenuHeight = 500.0f;
constexpr float kSlideSeconds = 0.25f;
constexpr int kShopSortingOrder = 10;

// ---------------------------------------------------------------- the catalogue

std::string LevelIcon(const std::string& category, int32_t level, const char* state) {
    return "shop_" + category + "_" + std::to_string(level) + "_" + state;
}

Upgrade Category(const char* name, UpgradeLvlUpType type, int32_t levels, int32_t basePrice) {
    Upgrade upgrade;
    upgrade.name = name;
    upgrade.lvlUpType = type;
    upgrade.minLvl = 0;
    upgrade.maxLvl = levels;
    upgrade.basicUpgradePrice = basePrice;
    upgrade.categoryIcon = std::string("shop_category_") + name;
    upgrade.upgradeIcons = std::make_shared<std::vector<UpgradeIcons>>();
    for (int32_t level = 0; level < levels; ++level) {
        upgrade.upgradeIcons->push_back(
            {LevelIcon(name, level, "on"), LevelIcon(name, level, "off")});
    }
    return upgrade;
}

// ---------------------------------------------------------------- the templates

Template CategoryButtonTemplate() {
    return Template("CategoryButton", [](SceneObject& root) {
        Runtime& rt = root.GetRuntime();
        Sprite& icon = root.Add<Sprite>();
        icon.image = "shop_category";
        icon.width = kCategorySize;
        icon.height = kCategorySize;
        CatchTouches(root, kCategorySize, kCategorySize);

        // It slides in from beyond the right edge of the screen and out again.
        SceneObject& submenu =
            Picture(rt, "Submenu", root, Vector3(), kSubmenuWidth, kSubmenuHeight, "shop_submenu");
        // The submenu's own box swallows the touches between its level buttons.
        CatchTouches(submenu, kSubmenuWidth, kSubmenuHeight);
        PositionTween& slide = submenu.Add<PositionTween>();
        slide.to =
            Vector3(kCategorySize / 2.0f + 40.0f + kSubmenuWidth / 2.0f, -kSubmenuDrop, 0.0f);
        slide.from = Vector3(slide.to.x + kSubmenuWidth, -kSubmenuDrop, 0.0f);
        slide.duration = kSlideSeconds;
        slide.curve = KeyframeCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        slide.playOnEnable = false;
        SceneObject& levels = rt.CreateObject("Levels", &submenu);
        levels.SetLocalPosition(Vector3(-kLevelCellWidth, kLevelCellHeight / 2.0f, 0.0f));
        Grid& grid = levels.Add<Grid>();
        grid.cellWidth = kLevelCellWidth;
        grid.cellHeight = kLevelCellHeight;
        grid.maxPerLine = kLevelsPerRow;
        submenu.Hide();

        CategoryButton& button = root.Add<CategoryButton>();
        button.icon = Ref<Sprite>(icon);
        button.subitems = Ref<SceneObject>(submenu);
        button.tween = Ref<PositionTween>(slide);
        Label& name =
            Text(rt, "Name", root, Vector3(0.0f, -kCategorySize / 2.0f - 26.0f, 0.0f), "", 32.0f);
        CategoryCaption& caption = root.Add<CategoryCaption>();
        caption.button = Ref<CategoryButton>(button);
        caption.label = Ref<Label>(name);
    });
}

// One level: its icon (which takes the press), its price below it, the lock overlay and the
// owned marker on top.
UpgradeButton& LevelButton(SceneObject& root) {
    Runtime& rt = root.GetRuntime();
    Sprite& icon = root.Add<Sprite>();
    icon.width = kLevelSize;
    icon.height = kLevelSize;
    CatchTouches(root, kLevelSize, kLevelSize);
    Label& price =
        Text(rt, "Price", root, Vector3(0.0f, -kLevelSize / 2.0f - 24.0f, 0.0f), "", 30.0f);
    price.Object().Add<Flash>();
    SceneObject& lock =
        Picture(rt, "Lock", root, Vector3(), kLevelSize, kLevelSize, "shop_level_lock");
    lock.Hide();
    SceneObject& owned = Picture(
        rt, "Owned", root, Vector3(kLevelSize / 2.0f - 28.0f, kLevelSize / 2.0f - 28.0f, 0.0f),
        56.0f, 56.0f, "shop_level_owned");
    owned.Hide();

    UpgradeButton& button = root.Add<UpgradeButton>();
    button.typeLock = TypeOfLock::Shop;
    // A level belongs to the shop screen, not to the shared lock bookkeeping of the featured
    // items: it becomes current only through its own purchase dialog.
    button.useGlobalLock = false;
    button.priceLabel = Ref<Label>(price);
    button.upgradeIcon = Ref<Sprite>(icon);
    button.localLockUI = Ref<SceneObject>(lock);
    button.currentUI = Ref<SceneObject>(owned);
    return button;
}

// A level bought in order. The lock overlay and the owned marker catch the touches on levels
// past the next one and on levels already bought, so only the next level opens the dialog; a
// tap on the lock overlay says on `toast` which level comes first.
Template SimpleLevelTemplate(Ref<Toast> toast) {
    return Template("UpgradeButton", [toast](SceneObject& root) {
        UpgradeButton& button = LevelButton(root);
        SceneObject& lock = *button.localLockUI;
        CatchTouches(lock, kLevelSize, kLevelSize);
        CatchTouches(*button.currentUI, kLevelSize, kLevelSize);
        LevelOutOfReach& reach = root.Add<LevelOutOfReach>();
        reach.button = Ref<UpgradeButton>(button);
        reach.padlock = Ref<Flash>(lock.Add<Flash>());
        reach.toast = toast;
        lock.Add<Button>().onClick.Subscribe(&reach, &LevelOutOfReach::Tapped);
    });
}

// A level that is bought once and then selected. A press on the button selects an owned level;
// the lock overlay on a level not owned yet opens the purchase dialog instead.
Template SelectableLevelTemplate() {
    return Template("SelectableUpgradeButton", [](SceneObject& root) {
        Runtime& rt = root.GetRuntime();
        UpgradeButton& button = LevelButton(root);
        SceneObject& lock = *button.localLockUI;
        CatchTouches(lock, kLevelSize, kLevelSize);
        lock.Add<Button>().onClick.Subscribe(&button, &UpgradeButton::ShowUpgradeBuyDialog);
        SceneObject& selected = Picture(rt, "Selected", root, Vector3(), kLevelSize + 24.0f,
                                        kLevelSize + 24.0f, "shop_level_selected");
        selected.Hide();
        SelectedLevelMark& mark = root.Add<SelectedLevelMark>();
        mark.button = Ref<UpgradeButton>(button);
        mark.mark = Ref<SceneObject>(selected);
    });
}

}  // namespace

ShopContent BuildShopContent(Runtime& runtime, RewardedVideoController& controller,
                             SceneObject* parent) {
    ShopContent content;
    SceneObject& root = runtime.CreateObject("Shop", parent);
    content.root = Ref<SceneObject>(root);
    // Over the hub that opens it; the economy's dialogs come over the shop in turn.
    root.Add<ScreenCanvas>().sortingOrder = kShopSortingOrder;

    // ---- the hub's way in
    SceneObject& open = Control(runtime, "ShopOpen", root, Vector3(400.0f, 740.0f, 0.0f), 220.0f,
                                100.0f, "button", "Shop");
    content.open = Ref<SceneObject>(open);

    // ---- the panel, hidden until opened
    SceneObject& panel =
        Picture(runtime, "ShopPanel", root, Vector3(), 1080.0f, 1920.0f, "shop_panel");
    // Nothing behind the panel takes a touch meant for it.
    CatchTouches(panel, 1080.0f, 1920.0f);
    panel.Hide();
    content.panel = Ref<SceneObject>(panel);
    Text(runtime, "Title", panel, Vector3(0.0f, 820.0f, 0.0f), "Shop", 64.0f);
    SceneObject& back = Control(runtime, "Back", panel, Vector3(-440.0f, 820.0f, 0.0f), 120.0f,
                                120.0f, "button_back");
    content.back = Ref<SceneObject>(back);

    // ---- the carousel: one web-shooter on show at a time
    SceneObject& carousel = runtime.CreateObject("Carousel", &panel);
    carousel.SetLocalPosition(Vector3(0.0f, kCarouselY, 0.0f));
    SceneObject& left = Control(runtime, "Left", carousel, Vector3(-420.0f, 0.0f, 0.0f), 140.0f,
                                200.0f, "button_left");
    SceneObject& right = Control(runtime, "Right", carousel, Vector3(420.0f, 0.0f, 0.0f), 140.0f,
                                 200.0f, "button_right");
    content.left = Ref<SceneObject>(left);
    content.right = Ref<SceneObject>(right);

    struct Offer {
        const char* name;
        bool locked;
    };
    ListOfList group;
    for (const Offer& offer :
         {Offer{"Classic", false}, Offer{"Titan", true}, Offer{"Phantom", true}}) {
        SceneObject& item = Picture(runtime, offer.name, carousel, Vector3(), kItemSize, kItemSize,
                                    std::string("shop_item_") + offer.name);
        Text(runtime, "Name", item, Vector3(0.0f, -kItemSize / 2.0f - 40.0f, 0.0f), offer.name,
             44.0f);
        // The scene provides every carousel item but the first hidden.
        if (!content.items.empty()) item.Hide();
        ShopContent::Item entry{Ref<SceneObject>(item), offer.name, {}, {}};
        if (offer.locked) {
            // Hidden until the item finds itself locked: an owned one leaves it alone.
            SceneObject& lock =
                Control(runtime, "Lock", item, Vector3(), kItemSize, kItemSize, "shop_item_lock");
            lock.Hide();
            // Between the padlock at the top of the picture and the coin at its foot.
            Text(runtime, "Caption", lock, Vector3(0.0f, 0.0f, 0.0f), "Buy for", 40.0f);
            Label& price = Text(runtime, "Price", lock, Vector3(0.0f, -58.0f, 0.0f), "", 64.0f);
            LockItem& lockItem = item.Add<LockItem>();
            lockItem.typeLock = TypeOfLock::Shop;
            lockItem.lockOnStart = true;
            lockItem.useGlobalLock = false;
            lockItem.localLockUI = Ref<SceneObject>(lock);
            PriceTag& tag = lock.Add<PriceTag>();
            tag.item = Ref<LockItem>(lockItem);
            tag.label = Ref<Label>(price);
            OpenLockDialogOnClick(lock, lockItem, controller);
            Ref<LockItem> itemRef(lockItem);
            group.listItems.push_back(ListItem{itemRef});
            entry.lock = itemRef;
            entry.lockControl = Ref<SceneObject>(lock);
        }
        content.items.push_back(entry);
    }
    // A group of their own, so that their numbers (and keys) do not move when the economy's
    // other groups change; their prices come from the registry's rule.
    controller.lockItems.push_back(std::move(group));

    // ---- the categories, shown only while the item on show is owned
    SceneObject& categories = runtime.CreateObject("Categories", &panel);
    categories.SetLocalPosition(Vector3(-400.0f, kCategoriesY, 0.0f));
    Grid& column = categories.Add<Grid>();
    column.arrangement = Grid::Arrangement::Vertical;
    column.cellWidth = kCategorySize;
    column.cellHeight = kCategorySpacing;
    content.categories = Ref<SceneObject>(categories);

    // ---- why a tap bought nothing, at the foot of the panel
    Label& hint = Text(runtime, "Hint", panel, Vector3(0.0f, -700.0f, 0.0f), "", 40.0f,
                       Colour(1.0f, 0.85f, 0.45f));
    hint.Object().Hide();
    content.hint = Ref<Toast>(hint.Object().Add<Toast>());

    // ---- the catalogue, created after the controller and the lock items above
    SceneObject& catalogue = runtime.CreateObject("ShopCore", &root);
    ShopCore& core = catalogue.Add<ShopCore>();
    // Power: 200, 500, 1000, 1700, 2600. Reach: 300, 750, 1500, 2550. Colour: the first free,
    // then 600, 1200, 2040.
    core.upgradeList = {Category(kPowerCategory, UpgradeLvlUpType::IncrementLvl, 5, 100),
                        Category(kReachCategory, UpgradeLvlUpType::IncrementLvl, 4, 150),
                        Category(kColourCategory, UpgradeLvlUpType::CustomLvl, 4, 120)};
    for (const ShopContent::Item& item : content.items) {
        ShopItem shopItem;
        shopItem.item = item.lock;
        core.shopItems.push_back(std::move(shopItem));
    }
    content.core = Ref<ShopCore>(core);

    // ---- the screen itself, on the panel: built when the player first opens it
    ShopUIController& screen = panel.Add<ShopUIController>();
    screen.selectContainer = Ref<SceneObject>(panel);
    screen.gameContainer = Ref<SceneObject>(open);
    for (const ShopContent::Item& item : content.items)
        screen.items.push_back(item.object);
    screen.useShopItemsGenerator = true;
    screen.categoryContainer = Ref<SceneObject>(categories);
    screen.categoryButtonTemplate = CategoryButtonTemplate();
    screen.upgradeButtonSimpleTemplate = SimpleLevelTemplate(content.hint);
    screen.upgradeButtonSelectableTemplate = SelectableLevelTemplate();
    content.screen = Ref<ShopUIController>(screen);

    OnClick(open).Subscribe(&screen, &ShopUIController::ShowSelect);
    OnClick(back).Subscribe(&screen, &ShopUIController::ShowGame);
    OnClick(left).Subscribe(&screen, &ShopUIController::SwitchLeft);
    OnClick(right).Subscribe(&screen, &ShopUIController::SwitchRight);

    root.Add<SceneContent<ShopContent>>().content = content;
    return content;
}

}  // namespace silkline

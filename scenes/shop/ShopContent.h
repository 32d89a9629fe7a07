#pragma once

#include <string>
#include <vector>

#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/presentation/Toast.h"
#include "game/shop/ShopCore.h"
#include "game/shop/ShopUIController.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

class Runtime;

// The names of the shop's categories, part of every stored level's key.
inline constexpr const char* kPowerCategory = "Power";
inline constexpr const char* kReachCategory = "Reach";
inline constexpr const char* kColourCategory = "Colour";

// What the shop of "game 1" is made of, for the autoplay and tests; the latest build's is
// SceneContent<ShopContent>::Find(runtime). The controls are the objects a player taps. The
// category and level buttons are made by the shop screen when it first opens: they are its
// `categoryButtons` and `upgradeButtons`.
struct ShopContent {
    struct Item {
        Ref<SceneObject> object;
        std::string name;
        // Empty for the free item; otherwise its own lock overlay, which carries the tap that
        // opens the shop lock dialog.
        Ref<LockItem> lock;
        Ref<SceneObject> lockControl;
    };

    Ref<SceneObject> root;
    Ref<ShopCore> core;
    // On the shop panel, its selection panel: it is created when the player first opens it.
    Ref<ShopUIController> screen;
    // The hub's control that opens the shop (the screen's game panel, hidden while it is open).
    Ref<SceneObject> open;
    Ref<SceneObject> panel;
    Ref<SceneObject> back;
    Ref<SceneObject> left;
    Ref<SceneObject> right;
    Ref<SceneObject> categories;
    // At the panel's foot, for a moment: why a tap bought nothing ("Buy Power level 2 first").
    Ref<Toast> hint;
    // In carousel order, which is also the catalogue's order.
    std::vector<Item> items;
};

// Builds the shop of the portrait scene "game 1" under `parent` (a root of its own when null):
// the catalogue of three categories (two bought level by level, one of selectable colours) over
// three carousel items (one free, two shop lock items that join `controller`'s registry as a
// group of their own), and the shop panel with its carousel, category menus and the templates
// of its buttons, opened from a control on the hub.
//
// Creation order: call it from the scene builder after BuildEconomyContent. Everything here is
// then created after the economy controller, whose registry gives the shop lock items their shop
// numbers as it is created: the catalogue reads them into its level keys, and the lock items keep
// their state under the same numbers, so every carousel switch and every run uses the same keys.
ShopContent BuildShopContent(Runtime& runtime, RewardedVideoController& controller,
                             SceneObject* parent = nullptr);

}  // namespace silkline

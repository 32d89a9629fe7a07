/*
 * Connects keyboard keys to on-screen controls by giving the window host one function for each
 * key. Each function looks up the content of the scenes when it is called and returns the control
 * to use, or an empty reference when there is none. Nothing about a scene is remembered between
 * calls, so the bindings made once at the start keep working when scenes change. Where several
 * controls could answer the same key, the order of the checks decides.
 */
#include "app/WindowKeys.h"

#include <optional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/window/WindowHost.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/minigames/swing/SwingContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shop/ShopContent.h"

namespace silkline {

namespace {

// An empty reference counts as not shown, so callers can pass controls that a scene lacks.
bool Shown(const Ref<SceneObject>& object) {
    return object && object->IsShown();
}

// The first control whose panel is on screen.
Ref<SceneObject> FirstShown(
    const std::vector<std::pair<Ref<SceneObject>, Ref<SceneObject>>>& pairs) {
    // List order is priority. A visible panel whose control is hidden is passed over, and the
    // search goes on to the next pair.
    for (const auto& [panel, control] : pairs) {
        if (Shown(panel) && Shown(control)) return control;
    }
    return {};
}

}  // namespace

void BindGame1Keys(WindowHost& host, Runtime& runtime) {
    // The functions keep this pointer by value, so the runtime has to outlive the host's use of
    // the bindings.
    Runtime* rt = &runtime;
    host.BindKey("Space", [rt]() -> Ref<SceneObject> {
        if (auto content = SceneContent<WebShooterContent>::Find(*rt)) return content->shootButton;
        // In the landscape scene, the web swing's fire button.
        auto swing = SceneContent<SwingContent>::Find(*rt);
        return swing ? swing->fireButton : Ref<SceneObject>();
    });
    const char* superKeys[] = {"1", "2", "3"};
    for (size_t i = 0; i < 3; ++i) {
        // The index is captured by value because the loop variable is gone by the time the key is
        // used. Key "1" gets index 0, the first super button.
        host.BindKey(superKeys[i], [rt, i]() -> Ref<SceneObject> {
            auto content = SceneContent<WebShooterContent>::Find(*rt);
            // Covers a scene without the web shooter, a list with fewer than three buttons, and an
            // empty slot in it.
            if (!content || i >= content->superButtons.size() || !content->superButtons[i])
                return {};
            return Ref<SceneObject>(content->superButtons[i]->Object());
        });
    }
    host.BindKey("Return", [rt]() -> Ref<SceneObject> {
        auto economy = SceneContent<EconomyContent>::Find(*rt);
        if (!economy) return {};
        return FirstShown({{economy->simpleLockDialog, economy->simpleLockYes},
                           {economy->shopLockDialog, economy->shopLockYes},
                           {economy->rewardDialog, economy->rewardYes},
                           {economy->showcase, economy->showcaseUnlock}});
    });
    host.BindKey("Escape", [rt]() -> Ref<SceneObject> {
        auto economy = SceneContent<EconomyContent>::Find(*rt);
        // Dialogs are tried before the shop panel and the web swing, so one press closes the open
        // dialog and leaves what is behind it for the next press.
        if (economy) {
            if (Ref<SceneObject> close =
                    FirstShown({{economy->simpleLockDialog, economy->simpleLockClose},
                                {economy->shopLockDialog, economy->shopLockClose},
                                {economy->rewardDialog, economy->rewardClose},
                                {economy->showcase, economy->showcaseClose}})) {
                return close;
            }
        }
        auto shop = SceneContent<ShopContent>::Find(*rt);
        if (shop && Shown(shop->panel) && Shown(shop->back)) return shop->back;
        // Out of the web swing, or its mode choice, to the flight: in the viewer too, where the
        // mouse is the viewer's button and the screen's way back cannot be clicked.
        if (auto swing = SceneContent<SwingContent>::Find(*rt)) {
            if (Shown(swing->backButton)) return swing->backButton;
            if (Shown(swing->modeBackButton)) return swing->modeBackButton;
        }
        return {};
    });
    // Unlike Return and Escape, this does not check that the control is shown; it goes by the
    // presence of the economy content alone.
    host.BindKey("F", [rt]() -> Ref<SceneObject> {
        auto economy = SceneContent<EconomyContent>::Find(*rt);
        return economy ? economy->freeReward.control : Ref<SceneObject>();
    });
    host.BindKey("V", [rt]() -> Ref<SceneObject> {
        auto economy = SceneContent<EconomyContent>::Find(*rt);
        return economy ? economy->videoReward.control : Ref<SceneObject>();
    });
}

}  // namespace silkline

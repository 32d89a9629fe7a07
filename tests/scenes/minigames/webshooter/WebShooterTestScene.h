#pragma once

#include "game/economy/RewardedVideoController.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"

namespace silkline::testing {

inline constexpr const char* kWebShooterTestScene = "web shooter";

// The web-shooter as "game 1" has it, with the economy controller that pays for the shots and
// its balance label (and nothing else of the economy).
inline void RegisterWebShooterTestScene(Runtime& runtime, WebShooterContent* content = nullptr) {
    runtime.RegisterScene(kWebShooterTestScene, [content](Runtime& rt) {
        SceneObject& economy = rt.CreateObject("Economy");
        Label& balance = rt.CreateObject("Currency label", &economy).Add<Label>();
        RewardedVideoController& controller = economy.Add<RewardedVideoController>();
        controller.noLockItems = true;
        controller.currencyLabel = Ref<Label>(balance);
        WebShooterContent built = BuildWebShooterContent(rt);
        if (content) *content = built;
    });
}

}  // namespace silkline::testing

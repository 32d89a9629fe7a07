#pragma once

#include "game/presentation/SceneNames.h"

namespace silkline {

class Runtime;

// The portrait scene: the ads facade with its provider, the economy (balance, lockable items,
// reward buttons, dialogs), the shop, the web-shooter, the level selection hub that opens on it,
// and the loading screen.
inline constexpr const char* kGame1Scene = kPortraitSceneName;

// Each part keeps what it built on an object of the scene, for the autoplay and tests:
// SceneContent<AdsContent>, SceneContent<EconomyContent>, SceneContent<ShopContent>,
// SceneContent<WebShooterContent>, SceneContent<LevelSelectionContent>,
// SceneContent<LoadingScreenContent>
// (scenes/shared/SceneContent.h).
void RegisterGame1Scene(Runtime& runtime);

}  // namespace silkline

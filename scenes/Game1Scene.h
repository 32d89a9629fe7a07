#pragma once

namespace silkline {

class Runtime;

// The portrait scene: the ads facade with its provider, the economy (balance, lockable items,
// reward buttons, dialogs), the shop and the web-shooter.
inline constexpr const char* kGame1Scene = "game 1";

// Each part keeps what it built on an object of the scene, for the autoplay and tests:
// SceneContent<AdsContent>, SceneContent<EconomyContent>, SceneContent<ShopContent>,
// SceneContent<WebShooterContent> (scenes/SceneContent.h).
void RegisterGame1Scene(Runtime& runtime);

}  // namespace silkline

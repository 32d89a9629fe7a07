#pragma once

#include <vector>

#include "game/minigames/webshooter/ButtonsScript.h"
#include "game/minigames/webshooter/VRGameScript.h"
#include "game/minigames/webshooter/WebShoot.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

class Runtime;

// The names of the sound effects the web-shooter plays, as the resource folder "Sounds" has
// them.
inline constexpr const char* kWebShotSound = "WebShot";
inline constexpr const char* kWebScreenSound = "WebScreen";
inline constexpr const char* kLightningLoopSound = "LightningLoop";
inline constexpr const char* kAcidLoopSound = "AcidLoop";
inline constexpr const char* kFireLoopSound = "FireLoop";

// What the web-shooter part of "game 1" is made of, for the scene's other parts (the level
// selection opens its levels), the autoplay and tests; the latest build's is
// SceneContent<WebShooterContent>::Find(runtime). The controls are the objects a player taps.
struct WebShooterContent {
    Ref<SceneObject> root;
    // The game's screen: score, fire control, super-shot buttons and screen animations.
    Ref<SceneObject> ui;
    Ref<VRGameScript> game;
    Ref<SoundPlayer> soundPlayer;
    // One per level, hidden until opened; each carries its WebShoot.
    std::vector<Ref<SceneObject>> levels;
    // The fire control: every tap presses the charge window open and fires one web.
    Ref<SceneObject> shootButton;
    // Lightning, acid, fire.
    std::vector<Ref<ButtonsScript>> superButtons;
    std::vector<Ref<SceneObject>> screenAnimations;
    Ref<Label> scoreLabel;
};

// Builds the web-shooter of the portrait scene "game 1" under `parent` (a root of its own when
// null): the game controller with its four levels, web templates, super-shot buttons, screen
// animations, sounds and score label, the fire control wired to it, and the sound player. Call
// it from a scene builder, so that every object is created once its fields are set. The economy
// controller that pays for the shots is not part of it.
WebShooterContent BuildWebShooterContent(Runtime& runtime, SceneObject* parent = nullptr);

}  // namespace silkline

#pragma once

#include <vector>

#include "game/economy/LevelGate.h"
#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/presentation/Init.h"
#include "game/presentation/OpenUrl.h"
#include "game/presentation/SpriteBlinker.h"
#include "game/presentation/VRSelectScript.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

class Runtime;

// What the level selection hub of "game 1" is made of, for the scene's other parts, the
// autoplay and tests. The controls are the objects a player taps.
struct LevelSelectionContent {
    Ref<SceneObject> root;
    Ref<VRSelectScript> selection;
    // The front page, shown while the player chooses; other parts of the scene put their own
    // front-page controls (rewards, the shop's entry) under it.
    Ref<SceneObject> selectPanel;
    // One card per level of the web-shooter; one is shown at a time.
    std::vector<Ref<SceneObject>> items;
    // Each level's lock, in card order: unlocked by a rewarded video, the first from the start.
    struct Level {
        Ref<LockItem> item;
        // The padlock over the card, shown while the level is locked; a tap opens its dialog.
        Ref<SceneObject> lock;
    };
    std::vector<Level> levels;
    // Between the two play buttons and the selection: a locked level asks for its video first.
    Ref<LevelGate> gate;
    Ref<SceneObject> leftButton;
    Ref<SceneObject> rightButton;
    // "Play": the shown level of the web-shooter, in this scene.
    Ref<SceneObject> playButton;
    // "Play in 3D": the landscape scene "game", with the index on the carrier.
    Ref<SceneObject> play3DButton;
    // The pulse that draws the eye to "Play in 3D".
    Ref<SpriteBlinker> play3DHint;
    // "Rate the game": the store page of the deployment, offered only when there is one.
    Ref<SceneObject> rateButton;
    Ref<OpenUrl> rate;
    // On the web-shooter's screen: back to the selection.
    Ref<SceneObject> backButton;
    // The carrier of the chosen index, a root of its own so that it can outlive the scene.
    Ref<Init> carrier;
};

// Builds the hub of the portrait scene "game 1": the selection screen over the web-shooter's
// levels, with `gamePanel` (the web-shooter's screen, WebShooterContent::ui) as its game panel,
// the carrier, and the store button with the address of the runtime's StorePageSettings. Each
// level's card carries its lock, which joins `economy`'s registry as the levels' group
// (kLevelGroup); without an economy the levels carry no locks. Call it from the scene builder
// after the web-shooter and the economy.
LevelSelectionContent BuildLevelSelectionContent(Runtime& runtime,
                                                 const Ref<SceneObject>& gamePanel,
                                                 RewardedVideoController* economy = nullptr);

}  // namespace silkline

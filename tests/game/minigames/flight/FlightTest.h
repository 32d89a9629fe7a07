/*
 * Sets up a small playable flight scene for tests and gives them handles to its parts. Build
 * writes the sound clips, registers the scene builder and loads the scene; BuildScene then creates
 * the objects, wires up the controller and the selection screen, and keeps references in the
 * fields. A test calls Build first, since those references are empty until the builder has run,
 * and may then call TakeOff to reach a running flight. Each new build replaces the references.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/camerashake/CameraShake.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/flight/DD_Select.h"
#include "game/presentation/SceneNames.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameTime.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/TextureImage.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/KeyframeCurve.h"
#include "platform/ui/Label.h"
#include "platform/ui/PositionTween.h"
#include "tests/game/controls/ControlsTest.h"
#include "tests/support/game/MinigameTest.h"

namespace silkline::testing {

// A small flight as the scene "game" holds it: the controller with its tween (10 s, keys at
// 0.3 and 0.6), a crash sound of 4 s, the selection screen with three items, the control-mode
// manager with every piece, the sound player over a folder of silent clips, the economy
// controller and a camera shake on a rig. Frames last 1/8 s, so sums of time steps are exact.
//
// The wiring of the real scene (what prepares the phases and takes off) is left out: tests do
// it by hand, the way the scene does.
class FlightTest : public MinigameTest {
protected:
    static constexpr int32_t kReward = 250;

    void Build() {
        // Wrapping "crash" in std::string makes this a comparison of text; two const char* would
        // compare addresses. Clips come before the load because the builder fetches them by name
        // through Sound.
        for (const char* name : {"explosion", "crash", "airplane", "scream", "scream loop"})
            WriteSilentClip(name, name == std::string("crash") ? 4.0 : 1.0);
        UseSounds();
        runtime().RegisterScene(kLandscapeSceneName, [this](Runtime& rt) {
            ++builds;
            BuildScene(rt);
        });
        runtime().LoadScene(kLandscapeSceneName);
    }

    // Prepares the phases, opens the item and, after the countdown, takes off: what the scene's
    // wiring does.
    void TakeOff(TypeOfManagementControl mode, int32_t item = 0) {
        controls->manager.typeManagementControl = mode;
        game->GameInitialization();
        game->Open(item);
        // One frame runs after Open; the state is then set by hand, so the 3 s of timeToStart need
        // not pass.
        Step();
        game->gameState = GameState::Starded;
    }
    // Reads the silent backend's record, so the current audio output must be the silent one: the
    // pointer is not checked.
    std::vector<std::string> Played() const {
        return AudioOutput::Current().Silent()->PlayedClips();
    }

    // Goes up by one whenever the builder runs, which lets a test tell a reloaded scene from one
    // that stayed.
    int builds = 0;
    Ref<DD_Game> game;
    Ref<DD_Select> select;
    Ref<CameraShake> shake;
    Ref<SceneObject> rig;
    Ref<SceneObject> selectPart;
    Ref<SceneObject> gamePart;
    Ref<MeshDrawable> item;
    std::vector<Ref<SceneObject>> carousel;
    std::vector<Ref<TextureImage>> textures;
    Ref<SceneObject> effects1;
    Ref<SceneObject> effects2;
    Ref<SceneObject> black;
    Ref<Label> score;
    Ref<AlphaTween> gameOverFade;
    Ref<SceneObject> selectPanel, gamePanel, endPanel, controlPanel;
    Ref<RewardedVideoController> economy;
    std::unique_ptr<ControlPieces> controls;
    // Owns the images that the references in textures point to. Each image has its own allocation,
    // so its address holds when the vector grows.
    std::vector<std::unique_ptr<TextureImage>> images;

private:
    void BuildScene(Runtime& rt) {
        economy = rt.CreateObject("Economy").Add<RewardedVideoController>();
        economy->noLockItems = true;

        SceneObject& playerObject = rt.CreateObject("Sound player");
        SoundPlayer& player = playerObject.Add<SoundPlayer>();
        player.loopSoundSource = rt.CreateObject("Loop sound", &playerObject).Add<AudioSource>();

        controls = std::make_unique<ControlPieces>(rt);

        SceneObject& seat = rt.CreateObject("Seat");
        rig = rt.CreateObject("Rig", &seat);
        shake = rig->Add<CameraShake>();
        // The first argument is 0 here, 90 and 45 in the two sets given to the controller, so a
        // test can tell which set the shake is using.
        shake->shakeProperties =
            std::make_shared<CameraShake::Properties>(0.0f, 0.2f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f);

        selectPanel = rt.CreateObject("Select panel");
        gamePanel = rt.CreateObject("Game panel");
        endPanel = rt.CreateObject("Game over panel");
        controlPanel = rt.CreateObject("Control panel");
        score = rt.CreateObject("Score", endPanel.Get()).Add<Label>();
        // The fade sits on the score label's own object, under the game over panel, and stays off
        // until something enables it.
        gameOverFade = score->Object().Add<AlphaTween>();
        gameOverFade->SetEnabled(false);

        // The builder may run again on the same fixture. Without emptying these, a second load
        // would hand out six items instead of three.
        images.clear();
        textures.clear();
        carousel.clear();
        for (int i = 0; i < 3; ++i) {
            images.push_back(std::make_unique<TextureImage>(
                TextureImage::Solid("item " + std::to_string(i), 2, 2, Colour::White())));
            textures.emplace_back(*images.back());
            SceneObject& shown = rt.CreateObject("Item " + std::to_string(i), selectPanel.Get());
            shown.Hide();
            carousel.emplace_back(shown);
        }

        selectPart = rt.CreateObject("Selection room");
        gamePart = rt.CreateObject("Cabin");
        gamePart->Hide();
        item = rt.CreateObject("Item on board", gamePart.Get()).Add<MeshDrawable>();
        effects1 = rt.CreateObject("Explosion 1");
        effects1->Hide();
        effects2 = rt.CreateObject("Explosion 2");
        effects2->Hide();
        black = rt.CreateObject("Black");
        black->Hide();

        SceneObject& flight = rt.CreateObject("Flight");
        PositionTween& tween = gamePart->Add<PositionTween>();
        tween.duration = 10.0f;
        // Over the 10 s duration the keys fall at 0, 3, 6 and 10 s, with values 0, 0.6, 0.9 and
        // back to 0.
        tween.curve = KeyframeCurve({{0.0f, 0.0f}, {0.3f, 0.6f}, {0.6f, 0.9f}, {1.0f, 0.0f}});
        tween.playOnEnable = false;

        DD_Game& controller = flight.Add<DD_Game>();
        game = controller;
        controller.Select = selectPart;
        controller.Game = gamePart;
        controller.currentGameItem = item;
        controller.gameItems = textures;
        // Six different times, so a mixed-up phase shows in the timing. Each is a whole number of
        // 1/8 s frames: 1.0 is 8 frames, 6.0 is 48.
        controller.timeNewPhase = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
        controller.verticalTweenPos = tween;
        controller.effects1 = effects1;
        controller.effects2 = effects2;
        controller.cameraShake = shake;
        controller.shakePorperties1 =
            std::make_shared<CameraShake::Properties>(90.0f, 0.5f, 3.0f, 1.5f, 0.0f, 0.0f, 0.0f);
        controller.shakePorperties2 =
            std::make_shared<CameraShake::Properties>(45.0f, 0.4f, 3.0f, 1.5f, 0.0f, 0.0f, 0.0f);
        controller.airplaneShakeSound = Sound("airplane");
        controller.panicScreamSound = Sound("scream");
        controller.panicScreamLoopSound = Sound("scream loop");
        controller.explosionSound = Sound("explosion");
        controller.crashSound = Sound("crash");
        controller.lastPhaseBlackBackground = black;
        controller.baseReward = kReward;
        controller.scoreLabel = score;
        controller.timeToStart = 3.0f;

        DD_Select& screen = rt.CreateObject("Selection").Add<DD_Select>();
        select = screen;
        screen.selectContainer = selectPanel;
        screen.gameContainer = gamePanel;
        screen.endGameContainer = endPanel;
        screen.controlContainer = controlPanel;
        // Same order as the controller's gameItems, both filled in one loop, so an index means the
        // same item on the screen and on board.
        screen.selectItems = carousel;
        screen.gameOverLabel = gameOverFade;
    }
};

}  // namespace silkline::testing

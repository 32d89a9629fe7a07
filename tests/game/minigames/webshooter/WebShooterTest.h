/*
 * Builds a complete web-shooter scene in code and gives the tests short ways to fire, tap, step
 * and read the result. Build prepares clips and the stored balance, then loads a scene whose
 * builder fills the Ref members, so those are usable only after Build. Index i means the same
 * button and screen in all the lists, while the templates and item sounds keep the plain web at 0
 * and have the super kinds at i + 1.
 */
#pragma once

#include <string>
#include <vector>

#include "game/economy/RewardedVideoController.h"
#include "game/minigames/webshooter/Bullet.h"
#include "game/minigames/webshooter/ButtonsScript.h"
#include "game/minigames/webshooter/VRGameScript.h"
#include "game/minigames/webshooter/WebShoot.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAnimation.h"
#include "platform/ui/TouchArea.h"
#include "tests/support/game/MinigameTest.h"

namespace silkline::testing {

// A small web-shooter: two levels, the four web templates (each spawns an object named after
// it), three super-shot buttons, three screen animations, the economy controller that pays and a
// sound player over a folder of silent clips. Frames last 1/8 s, so sums of time steps are exact.
//
// The buttons are created before the controller, so in every frame their gauge step runs first
// and the controller's changes show at the end of the frame.
class WebShooterTest : public MinigameTest {
protected:
    // 40 frames of 1/8 s.
    static constexpr float kMaxSuperTime = 5.0f;
    // maxTime and maxRate per button: lightning fills in 4 s, acid in 1 s, fire never here.
    static constexpr float kMaxTime[3] = {4.0f, 1.0f, 100.0f};
    // The rate a button's super shot puts on the charging of the gauges while it lasts. At 0.5
    // they charge half as fast.
    static constexpr float kMaxRate[3] = {0.5f, 1.0f, 0.25f};

    struct Options {
        bool withFirstItemSound = true;
        // When false, only the controller's entry for the acid screen is empty. The screen object
        // itself is still built.
        bool withAcidScreen = true;
        int32_t startingBalance = 10;
    };

    void Build() { Build(Options()); }
    void Build(Options options) {
        // BuildScene appends to these lists, so a second Build after a Restart would otherwise
        // leave index 0 pointing at the objects of the previous scene.
        buttons.clear();
        levels.clear();
        screens.clear();
        for (const char* name : {"shot", "screen", "lightning", "acid", "fire"})
            WriteSilentClip(name, 0.5);
        UseSounds();
        // Has to be stored before the scene loads, because the economy controller takes its
        // opening balance from here.
        store().SetInt("shopcurrency", options.startingBalance);
        // The options are captured by value, since the registered builder can outlive this call.
        // It also keeps the fixture's address and writes to its members.
        runtime().RegisterScene("web shooter",
                                [this, options](Runtime& rt) { BuildScene(rt, options); });
        runtime().LoadScene("web shooter");
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    // Includes one frame, so what a test reads afterwards already has a gauge step and a
    // controller update in it.
    void Tap(SceneObject& control) {
        runtime().Tap(control);
        Step();
    }
    // What the fire control does: press, then fire.
    void Fire() {
        game->PressButton();
        // Fires whatever template the shooter holds at the moment, so during a super shot this
        // sends out the super web. No frame passes here; a caller that wants one has to step.
        game->DefaultWebShoot();
    }

    float Fill(int button) const { return buttons[button]->Object().Find<Sprite>()->FillAmount(); }
    bool TouchOn(int button) const {
        return buttons[button]->Object().Find<TouchArea>()->IsEnabled();
    }
    bool Interactable(int button) const {
        return buttons[button]->Object().Find<Button>()->IsInteractable();
    }
    // The webs alive now, by template name.
    std::vector<std::string> Webs(int level = 0) const {
        std::vector<std::string> names;
        SceneObject& spawn = levels[level]->Child(0);
        for (size_t i = 0; i < spawn.ChildCount(); ++i) {
            // A destroyed object can remain a child for a while after the request, and such a web
            // no longer counts as alive.
            if (!spawn.Child(i).IsDestroyRequested()) names.push_back(spawn.Child(i).Name());
        }
        return names;
    }

    Ref<VRGameScript> game;
    Ref<RewardedVideoController> economy;
    Ref<Label> currencyLabel;
    Ref<Label> scoreLabel;
    Ref<AudioSource> loopChannel;
    std::vector<Ref<ButtonsScript>> buttons;
    std::vector<Ref<SceneObject>> levels;
    std::vector<Ref<SceneObject>> screens;

private:
    static Template WebTemplate(const std::string& name) {
        // The picture starts empty, so its fill tells how many growing updates the web has had.
        // The object takes the template's name, which is what Webs reports.
        return Template(name, [](SceneObject& root) {
            root.Add<Sprite>().SetFillAmount(0.0f);
            root.Add<Bullet>();
        });
    }

    void BuildScene(Runtime& rt, const Options& options) {
        SceneObject& economyObject = rt.CreateObject("Economy");
        currencyLabel = Ref<Label>(rt.CreateObject("Currency label").Add<Label>());
        RewardedVideoController& controller = economyObject.Add<RewardedVideoController>();
        controller.noLockItems = true;
        controller.currencyLabel = currencyLabel;
        economy = Ref<RewardedVideoController>(controller);

        SceneObject& playerObject = rt.CreateObject("Sound player");
        SoundPlayer& player = playerObject.Add<SoundPlayer>();
        AudioSource& loop = rt.CreateObject("Loop sound", &playerObject).Add<AudioSource>();
        player.loopSoundSource = Ref<AudioSource>(loop);
        loopChannel = Ref<AudioSource>(loop);

        // Plain pointers to the same components as in buttons, used further down to connect the
        // clicks once the controller exists. They are not kept beyond this function.
        std::vector<ButtonsScript*> made;
        for (int i = 0; i < 3; ++i) {
            SceneObject& object = rt.CreateObject("Super button " + std::to_string(i));
            object.Add<Sprite>();
            // Both switches start off, so a button can be clicked only after something in the game
            // turns it on, normally its full gauge.
            object.Add<TouchArea>().SetEnabled(false);
            object.Add<Button>().SetInteractable(false);
            ButtonsScript& charge = object.Add<ButtonsScript>();
            charge.maxTime = kMaxTime[i];
            charge.maxRate = kMaxRate[i];
            buttons.emplace_back(charge);
            made.push_back(&charge);
        }

        // Must stay below the button loop: creation order decides which runs first in a frame, and
        // the frame counts in the tests depend on the gauges going first.
        SceneObject& controllerObject = rt.CreateObject("Game");
        VRGameScript& script = controllerObject.Add<VRGameScript>();
        game = Ref<VRGameScript>(script);
        for (const char* name : {"web", "lightning web", "acid web", "fire web"})
            script.templatesForWebShoot.push_back(WebTemplate(name));
        for (int i = 0; i < 2; ++i) {
            SceneObject& level = rt.CreateObject("Level " + std::to_string(i));
            // Levels start hidden, so a level on show proves that Open was called for it.
            level.Hide();
            // Level 0 stands at x = 10 and level 1 at x = 20, so a web's world position tells
            // which level it was fired in.
            level.SetLocalPosition(Vector3(10.0f * static_cast<float>(i + 1), 0.0f, 0.0f));
            // The level's only child, which is why Webs can find it as Child(0).
            SceneObject& spawn = rt.CreateObject("Spawn", &level);
            spawn.SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
            WebShoot& shooter = level.Add<WebShoot>();
            // Begins with the plain web. Super shots replace this template and put it back when
            // they end.
            shooter.bulletTemplate = script.templatesForWebShoot[0];
            shooter.spawnConteiners = {Ref<SceneObject>(spawn)};
            script.levels.emplace_back(level);
            levels.emplace_back(level);
        }
        const char* kinds[] = {"lightning", "acid", "fire"};
        for (int i = 0; i < 3; ++i) {
            SceneObject& screen = rt.CreateObject(std::string(kinds[i]) + " screen");
            screen.Hide();
            screen.Add<Sprite>();
            SpriteAnimation& animation = screen.Add<SpriteAnimation>();
            animation.frames = {"a", "b", "c", "d"};
            // A frame lasts 0.1 s, less than one step of 1/8 s, so a single step is enough to
            // leave the first picture.
            animation.framesPerSecond = 10.0f;
            // Added even when the controller's slot is left empty, so that Shown always has three
            // entries in the same order.
            screens.emplace_back(screen);
            script.objectsForScreenAnim.emplace_back(
                i == 1 && !options.withAcidScreen ? Ref<SceneObject>() : Ref<SceneObject>(screen));
        }
        // Same order as the click handlers below: 0 lightning, 1 acid, 2 fire.
        script.superButtons.assign(buttons.begin(), buttons.end());
        made[0]->Object().Find<Button>()->onClick.Subscribe(&script,
                                                            &VRGameScript::LightingWebShoot);
        made[1]->Object().Find<Button>()->onClick.Subscribe(&script, &VRGameScript::AcidWebShoot);
        made[2]->Object().Find<Button>()->onClick.Subscribe(&script, &VRGameScript::FireWebShoot);

        // Leaving out the first sound keeps an empty entry in its place, so the super sounds stay
        // at indexes 1 to 3.
        script.itemSound = {options.withFirstItemSound ? Sound("shot") : Ref<AudioClip>(),
                            Sound("lightning"), Sound("acid"), Sound("fire")};
        script.webScreenSound = Sound("screen");
        script.maxSuperTime = kMaxSuperTime;
        scoreLabel = Ref<Label>(rt.CreateObject("Score").Add<Label>());
        script.scorelabel = scoreLabel;
    }
};

}  // namespace silkline::testing

/*
 * Builds the web-shooter's scene objects and wires them together. The tables of super shots and
 * webs drive the construction: the builders fill a shared content record with sounds, levels,
 * screen animations and controls, and the game controller, created last, then takes its lists from
 * that record. Taps reach the controller through the buttons' click events. Because objects are
 * matched by position in these lists, the tables, the sounds and the lists have to keep the same
 * order.
 */
#include "scenes/minigames/webshooter/WebShooterContent.h"

#include <string>
#include <vector>

#include "game/minigames/webshooter/Bullet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAnimation.h"
#include "platform/ui/TouchArea.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shared/SceneSounds.h"

namespace silkline {

namespace {

// The designer's numbers. A super shot lasts six seconds; the lightning gauge fills in four
// seconds of steady firing, the acid one in six, the fire one in eight, and the stronger the
// super shot, the slower every gauge recharges while it runs.
constexpr float kMaxSuperTime = 6.0f;

// One row describes a super shot throughout: its button and gauge picture, its charging numbers,
// the controller method a tap starts, and its full-screen animation. Screens, buttons and click
// handlers are all made from the same rows, so adding or moving a row changes them together.
struct SuperKind {
    const char* button;
    const char* gauge;
    float maxTime;
    float maxRate;
    void (VRGameScript::*start)();
    const char* screen;
    const char* screenFrames;
};

// The row order is lightning, acid, fire. The web table and the controller's sounds put a default
// entry first, so row i here goes with index i + 1 there: acid is row 1 here and web 2.
const SuperKind kSuperKinds[] = {
    {"Lightning super button", "gauge_lightning", 4.0f, 0.75f, &VRGameScript::LightingWebShoot,
     "Lightning screen", "screen_lightning_"},
    {"Acid super button", "gauge_acid", 6.0f, 0.5f, &VRGameScript::AcidWebShoot, "Acid screen",
     "screen_acid_"},
    {"Fire super button", "gauge_fire", 8.0f, 0.25f, &VRGameScript::FireWebShoot, "Fire screen",
     "screen_fire_"},
};

struct WebKind {
    const char* name;
    const char* image;
};

// Index 0 the default web, then lightning, acid and fire.
const WebKind kWebKinds[] = {
    {"Web", "web_default"},
    {"Lightning web", "web_lightning"},
    {"Acid web", "web_acid"},
    {"Fire web", "web_fire"},
};

constexpr int kLevelCount = 4;
// Eight frames at the 16 frames per second set below make a loop of half a second. The frame names
// are padded to two digits, so the count must stay at 100 or less.
constexpr int kScreenFrames = 8;

// A web: its picture starts empty, grows round from twelve o'clock and empties the same way.
Template WebTemplate(const WebKind& kind) {
    // The builder function keeps its own copy of the name, so it does not depend on the caller's
    // row when the template is used later.
    std::string image = kind.image;
    return Template(kind.name, [image](SceneObject& root) {
        Sprite& picture = root.Add<Sprite>();
        picture.SetImage(image);
        picture.fillMethod = Sprite::FillMethod::Radial360;
        picture.SetFillAmount(0.0f);
        picture.width = 720.0f;
        picture.height = 720.0f;
        root.Add<Bullet>();
    });
}

Ref<AudioClip> Sound(const char* name) {
    return LoadSceneSound("Web-shooter", name);
}

void BuildSoundPlayer(Runtime& runtime, SceneObject& root, WebShooterContent& content) {
    SceneObject& object = runtime.CreateObject("Sound player", &root);
    SoundPlayer& player = object.Add<SoundPlayer>();
    AudioSource& loop = runtime.CreateObject("Loop sound", &object).Add<AudioSource>();
    loop.SetSpatial(false);
    AudioSource& oneShot = runtime.CreateObject("One shot sound", &object).Add<AudioSource>();
    oneShot.SetSpatial(false);
    player.loopSoundSource = Ref<AudioSource>(loop);
    player.oneShotSoundsSource = Ref<AudioSource>(oneShot);
    // Only the loop source goes into this list; the one-shot source is reached through its own
    // field.
    player.sources = {Ref<AudioSource>(loop)};
    content.soundPlayer = Ref<SoundPlayer>(player);
}

// Makes the hidden levels side by side, 40 apart along x, so the four stand at 0, 40, 80 and 120.
// Each shooter starts with the default web as its template, while the full set of webs goes to the
// controller.
void BuildLevels(Runtime& runtime, SceneObject& root, const Template& defaultWeb,
                 WebShooterContent& content) {
    for (int i = 0; i < kLevelCount; ++i) {
        SceneObject& level = runtime.CreateObject("Level " + std::to_string(i + 1), &root);
        level.Hide();
        // Relative to the root, so a root placed under a moved parent carries all the levels with
        // it.
        level.SetLocalPosition(Vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        SceneObject& spawn = runtime.CreateObject("Web spawn", &level);
        spawn.SetLocalPosition(Vector3(0.0f, 1.6f, 3.0f));
        WebShoot& shooter = level.Add<WebShoot>();
        shooter.bulletTemplate = defaultWeb;
        shooter.spawnConteiners = {Ref<SceneObject>(spawn)};
        content.levels.emplace_back(level);
    }
}

void BuildScreenAnimations(Runtime& runtime, SceneObject& ui, WebShooterContent& content) {
    for (const SuperKind& kind : kSuperKinds) {
        SceneObject& screen = runtime.CreateObject(kind.screen, &ui);
        screen.Hide();
        Sprite& picture = screen.Add<Sprite>();
        picture.width = 1080.0f;
        picture.height = 1920.0f;
        SpriteAnimation& animation = screen.Add<SpriteAnimation>();
        for (int frame = 0; frame < kScreenFrames; ++frame) {
            std::string number = std::to_string(frame);
            // Pads the number with zeros to two digits: frame 3 of the lightning screen becomes
            // "screen_lightning_03". The padding length is unsigned, so a three-digit number would
            // wrap round instead of giving no padding.
            animation.frames.push_back(kind.screenFrames + std::string(2 - number.size(), '0') +
                                       number);
        }
        // Shows the first frame from the start; this needs at least one frame in the list.
        picture.SetImage(animation.frames.front());
        animation.framesPerSecond = 16.0f;
        animation.loop = true;
        content.screenAnimations.emplace_back(screen);
    }
}

void BuildControls(Runtime& runtime, SceneObject& ui, WebShooterContent& content) {
    SceneObject& score = runtime.CreateObject("Score label", &ui);
    score.SetLocalPosition(Vector3(0.0f, 860.0f, 0.0f));
    Label& label = score.Add<Label>();
    label.SetText("0");
    label.fontSize = 72.0f;
    content.scoreLabel = Ref<Label>(label);

    SceneObject& shoot = runtime.CreateObject("Shoot button", &ui);
    shoot.SetLocalPosition(Vector3(0.0f, -640.0f, 0.0f));
    Sprite& shootPicture = shoot.Add<Sprite>();
    shootPicture.SetImage("button_shoot");
    shootPicture.width = 320.0f;
    shootPicture.height = 320.0f;
    TouchArea& shootArea = shoot.Add<TouchArea>();
    shootArea.width = 320.0f;
    shootArea.height = 320.0f;
    shoot.Add<Button>();
    content.shootButton = Ref<SceneObject>(shoot);

    // The three buttons stand at x = -320, 0 and 320; being 200 wide, they leave gaps of 120
    // between them.
    float x = -320.0f;
    for (const SuperKind& kind : kSuperKinds) {
        SceneObject& object = runtime.CreateObject(kind.button, &ui);
        object.SetLocalPosition(Vector3(x, -300.0f, 0.0f));
        x += 320.0f;
        Sprite& gauge = object.Add<Sprite>();
        gauge.SetImage(kind.gauge);
        gauge.fillMethod = Sprite::FillMethod::Radial360;
        gauge.SetFillAmount(0.0f);
        gauge.width = 200.0f;
        gauge.height = 200.0f;
        TouchArea& area = object.Add<TouchArea>();
        area.width = 200.0f;
        area.height = 200.0f;
        // A super button starts with an empty gauge, so both its touch area and its button start
        // switched off.
        area.SetEnabled(false);
        object.Add<Button>().SetInteractable(false);
        ButtonsScript& charge = object.Add<ButtonsScript>();
        charge.maxTime = kind.maxTime;
        charge.maxRate = kind.maxRate;
        // Kept in table order, because the click handlers are later matched to these buttons by
        // index.
        content.superButtons.emplace_back(charge);
    }
}

}  // namespace

WebShooterContent BuildWebShooterContent(Runtime& runtime, SceneObject* parent) {
    WebShooterContent content;
    SceneObject& root = runtime.CreateObject("Web shooter", parent);
    content.root = Ref<SceneObject>(root);

    // The sound player comes first: it reads its library when it is created, and the game's
    // clips come from the same folder.
    BuildSoundPlayer(runtime, root, content);

    std::vector<Template> webs;
    for (const WebKind& kind : kWebKinds)
        webs.push_back(WebTemplate(kind));
    // The levels need only the first web, the default one, so the web table must never be empty.
    BuildLevels(runtime, root, webs.front(), content);
    SceneObject& ui = runtime.CreateObject("Web shooter UI", &root);
    content.ui = Ref<SceneObject>(ui);
    BuildScreenAnimations(runtime, ui, content);
    BuildControls(runtime, ui, content);

    // The controller comes after its buttons, so that in each frame the gauges step before the
    // charge window and the super-shot timer: the buttons that the end of a super shot switches
    // back on stay on until the gauge step of the next frame takes back those that are not full.
    SceneObject& controller = runtime.CreateObject("Web shooter game", &root);
    VRGameScript& game = controller.Add<VRGameScript>();
    content.game = Ref<VRGameScript>(game);
    // These assignments copy the lists as they stand, so the levels, buttons and screens must be
    // built before this point; an entry added to the record later would not reach the controller.
    game.levels = content.levels;
    game.superButtons = content.superButtons;
    game.templatesForWebShoot = webs;
    game.objectsForScreenAnim = content.screenAnimations;
    game.maxSuperTime = kMaxSuperTime;
    // In the order of the webs: index 0 is the sound of the ordinary shot, and 1 to 3 are the
    // lightning, acid and fire loops.
    game.itemSound = {Sound(kWebShotSound), Sound(kLightningLoopSound), Sound(kAcidLoopSound),
                      Sound(kFireLoopSound)};
    game.webScreenSound = Sound(kWebScreenSound);
    game.scorelabel = content.scoreLabel;

    Button& fire = *content.shootButton->Find<Button>();
    fire.onClick.Subscribe(&game, &VRGameScript::PressButton);
    fire.onClick.Subscribe(&game, &VRGameScript::DefaultWebShoot);
    // Pairs button i with row i of the table, so the second button starts the acid shot. The list
    // holds the gauge scripts, and the button is found on the object each one belongs to.
    for (size_t i = 0; i < content.superButtons.size(); ++i) {
        Button& button = *content.superButtons[i]->Object().Find<Button>();
        button.onClick.Subscribe(&game, kSuperKinds[i].start);
    }
    // Stored last, once the record is complete: the scene keeps a copy, and the caller gets
    // another that refers to the same objects.
    root.Add<SceneContent<WebShooterContent>>().content = content;
    return content;
}

}  // namespace silkline

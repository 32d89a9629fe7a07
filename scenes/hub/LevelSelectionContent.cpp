/*
 * Assembles the level hub as a tree of scene objects and wires its controls. One pass over the
 * card table makes the carousel's pictures and, when an economy is passed, a lock for each; the
 * arrows, play buttons, store button and back button follow. The selection and gate components go
 * on the root last, because they take Refs to objects made earlier. Taps on the arrows and on the
 * back button go straight to the selection, while both play buttons go to the gate, which holds
 * the locks and the padlock marks.
 */
#include "scenes/hub/LevelSelectionContent.h"

#include <string>
#include <utility>

#include "game/presentation/HubClock.h"
#include "game/presentation/Orientation.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/screen/StorePageSettings.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shared/SceneUi.h"

namespace silkline {

namespace {

// The portrait canvas is 1080 x 1920 UI units around its centre, y up.
constexpr float kCardWidth = 560.0f;
constexpr float kCardHeight = 240.0f;
constexpr float kCardY = 610.0f;
// Vertical fit: a card spans 490 to 730 (610 plus or minus 120) and a 120-high play plate spans
// 340 to 460, which leaves 30 units between them. Moving one of these heights means checking the
// other.
constexpr float kPlayY = 400.0f;

// The level cards, in the order of the web-shooter's levels.
struct LevelCard {
    const char* title;
    const char* subtitle;
    Colour colour;
};

// The table drives everything per level: a new row gets a card and, with an economy, a lock,
// without other changes here. The title doubles as the name of the card's object.
const LevelCard kCards[] = {
    {"Level 1", "Rooftops at dusk", Colour(0.85f, 0.35f, 0.25f)},
    {"Level 2", "The harbour cranes", Colour(0.20f, 0.50f, 0.80f)},
    {"Level 3", "Under the bridge", Colour(0.35f, 0.65f, 0.35f)},
    {"Level 4", "Skyline at night", Colour(0.45f, 0.30f, 0.70f)},
};

const Colour kPlayColour(0.90f, 0.55f, 0.10f);

// The two ways to play: plates of the play colour with their caption, and a padlock at the
// left end that shows while the level on show is locked.
SceneObject& PlayButton(Runtime& runtime, std::string name, SceneObject& parent, float x,
                        std::string caption, std::vector<Ref<SceneObject>>& lockMarks) {
    SceneObject& button = Control(runtime, std::move(name), parent, Vector3(x, kPlayY, 0.0f),
                                  380.0f, 120.0f, "", std::move(caption), 48.0f);
    button.Find<Sprite>()->colour = kPlayColour;
    SceneObject& mark =
        Picture(runtime, "Padlock", button, Vector3(-150.0f, 0.0f, 0.0f), 84.0f, 84.0f, "padlock");
    // The padlock lies on the button's plate, so it has to let touches through; otherwise a tap on
    // it would not reach the button.
    mark.Find<Sprite>()->blocksTouches = false;
    mark.Hide();
    lockMarks.emplace_back(mark);
    return button;
}

// The lock of a level's card: a Simple item with its own padlock over the card, which a tap
// opens the lock dialog of. The first level is open from the start.
LevelSelectionContent::Level LevelLock(Runtime& runtime, SceneObject& card, bool first,
                                       RewardedVideoController& economy) {
    SceneObject& lock =
        Control(runtime, "Lock", card, Vector3(), kCardWidth, kCardHeight, "lock_card");
    Text(runtime, "Caption", lock, Vector3(-70.0f, -98.0f, 0.0f), "Watch a video to unlock", 28.0f,
         Colour(1.0f, 0.9f, 0.6f));
    // Hidden until the level finds itself locked: an unlocked one leaves it alone.
    lock.Hide();
    // The item sits on the card and not on the lock picture, which starts hidden and is merely the
    // part it shows through localLockUI.
    LockItem& item = card.Add<LockItem>();
    item.typeLock = TypeOfLock::Simple;
    item.lockOnStart = !first;
    item.useGlobalLock = false;
    item.localLockUI = Ref<SceneObject>(lock);
    OpenLockDialogOnClick(lock, item, economy);
    Ref<LockItem> itemRef(item);
    // The registry is indexed by group number, so it is grown until kLevelGroup is a valid index.
    // It is never shrunk, which keeps groups already registered. Building the hub twice on one
    // economy would append a second set of entries.
    if (economy.lockItems.size() <= kLevelGroup) economy.lockItems.resize(kLevelGroup + 1);
    economy.lockItems[kLevelGroup].listItems.push_back(ListItem{itemRef});
    return {itemRef, Ref<SceneObject>(lock)};
}

}  // namespace

LevelSelectionContent BuildLevelSelectionContent(Runtime& runtime,
                                                 const Ref<SceneObject>& gamePanel,
                                                 RewardedVideoController* economy) {
    LevelSelectionContent content;
    SceneObject& root = runtime.CreateObject("Level selection");
    root.Add<ScreenCanvas>();
    root.Add<Orientation>();
    root.Add<HubClock>();
    content.root = Ref<SceneObject>(root);

    SceneObject& panel = runtime.CreateObject("Select panel", &root);
    content.selectPanel = Ref<SceneObject>(panel);
    Text(runtime, "Title", panel, Vector3(0.0f, 800.0f, 0.0f), "Choose a level", 52.0f);

    // ---- the carousel: the cards come hidden, the selection screen shows the first
    for (const LevelCard& card : kCards) {
        SceneObject& item = Picture(runtime, card.title, panel, Vector3(0.0f, kCardY, 0.0f),
                                    kCardWidth, kCardHeight, "", card.colour);
        Text(runtime, "Title", item, Vector3(0.0f, 30.0f, 0.0f), card.title, 64.0f);
        Text(runtime, "Subtitle", item, Vector3(0.0f, -55.0f, 0.0f), card.subtitle, 34.0f);
        item.Hide();
        content.items.emplace_back(item);
        // The list is still empty only at the first card, and the argument is worked out before
        // the push, so that card alone gets first = true and starts unlocked.
        if (economy)
            content.levels.push_back(LevelLock(runtime, item, content.levels.empty(), *economy));
    }
    SceneObject& left = Control(runtime, "Previous level", panel, Vector3(-410.0f, kCardY, 0.0f),
                                120.0f, 180.0f, "button_left");
    SceneObject& right = Control(runtime, "Next level", panel, Vector3(410.0f, kCardY, 0.0f),
                                 120.0f, 180.0f, "button_right");
    content.leftButton = Ref<SceneObject>(left);
    content.rightButton = Ref<SceneObject>(right);

    // ---- the two ways to play
    std::vector<Ref<SceneObject>> lockMarks;
    SceneObject& play = PlayButton(runtime, "Play", panel, -220.0f, "Play", lockMarks);
    content.playButton = Ref<SceneObject>(play);
    // Shares the centre of the 380 x 120 button made after it, so the glow reaches 70 units past
    // each side and 60 above and below.
    SceneObject& hint = Picture(runtime, "Play in 3D hint", panel, Vector3(220.0f, kPlayY, 0.0f),
                                520.0f, 240.0f, "glow", Colour(1.0f, 0.85f, 0.30f));
    SpriteBlinker& pulse = hint.Add<SpriteBlinker>();
    pulse.isStatic = true;
    pulse.startDelay = 0.0f;
    pulse.blinkDuration = 0.8f;
    content.play3DHint = Ref<SpriteBlinker>(pulse);
    SceneObject& play3D = PlayButton(runtime, "Play in 3D", panel, 220.0f, "Play in 3D", lockMarks);
    content.play3DButton = Ref<SceneObject>(play3D);

    // ---- the store page, when the deployment has one
    const std::string& storePage = StorePageSettings::Of(runtime).androidUrl;
    SceneObject& rate = Control(runtime, "Rate the game", panel, Vector3(340.0f, -740.0f, 0.0f),
                                300.0f, 90.0f, "button", "Rate the game", 34.0f);
    OpenUrl& opener = rate.Add<OpenUrl>();
    opener.andoidURL = storePage;
    opener.android = !storePage.empty();
    content.rateButton = Ref<SceneObject>(rate);
    content.rate = Ref<OpenUrl>(opener);

    // ---- the way back from the web-shooter
    SceneObject& back = Control(runtime, "Back to levels", *gamePanel,
                                Vector3(-440.0f, 760.0f, 0.0f), 120.0f, 120.0f, "button_back");
    // This button hangs from gamePanel and not from the hub's root, so it shows and hides with the
    // game's screen. gamePanel is dereferenced for it and must be set, unlike the economy, which
    // may be null.
    content.backButton = Ref<SceneObject>(back);

    SceneObject& initer = runtime.CreateObject("Initer");
    content.carrier = Ref<Init>(initer.Add<Init>());

    VRSelectScript& selection = root.Add<VRSelectScript>();
    selection.selectContainer = content.selectPanel;
    selection.gameContainer = gamePanel;
    selection.initer = Ref<SceneObject>(initer);
    selection.items = content.items;
    content.selection = Ref<VRSelectScript>(selection);

    LevelGate& gate = root.Add<LevelGate>();
    gate.selection = content.selection;
    // Keeps card order, so a card's index also finds its lock. Without an economy the list stays
    // empty.
    for (const LevelSelectionContent::Level& level : content.levels)
        gate.levels.push_back(level.item);
    if (economy) gate.economy = Ref<RewardedVideoController>(*economy);
    gate.lockMarks = lockMarks;
    content.gate = Ref<LevelGate>(gate);

    OnClick(left).Subscribe(&selection, &VRSelectScript::SwitchLeft);
    OnClick(right).Subscribe(&selection, &VRSelectScript::SwitchRight);
    OnClick(play).Subscribe(&gate, &LevelGate::Play);
    OnClick(play3D).Subscribe(&gate, &LevelGate::Play3D);
    OnClick(back).Subscribe(&selection, &VRSelectScript::ShowSelect);

    // Stores the finished struct for other parts of the scene to find. It comes last because a
    // field of content set after this line would be missing from the stored one.
    root.Add<SceneContent<LevelSelectionContent>>().content = content;
    return content;
}

}  // namespace silkline

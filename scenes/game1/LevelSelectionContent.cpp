/*
 * Builds the level hub in code and wires it up. The anonymous helpers each create one kind of
 * object under a parent, and the builder composes them into a panel of cards, arrows and buttons,
 * with one more button hung in the web-shooter's UI. References gathered on the way go into a
 * content struct, and the selection component receives the ones it works with. From then on a tap
 * runs from a control's button straight to a method of that component. The struct is published on
 * the hub's root last, when it is complete.
 */
#include "scenes/game1/LevelSelectionContent.h"

#include <string>
#include <utility>

#include "game/presentation/Orientation.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/screen/StorePageSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "scenes/SceneContent.h"
#include "scenes/game1/WebShooterContent.h"

namespace silkline {

namespace {

// The portrait canvas is 1080 x 1920 UI units around its centre, y up.
constexpr float kCardWidth = 560.0f;
// Vertical extents follow from centre and height: a card spans 490 to 730, and a play button of
// height 120 at 400 spans 340 to 460, which leaves 30 units between them. Changing one of these
// values means checking the others.
constexpr float kCardHeight = 240.0f;
constexpr float kCardY = 610.0f;
constexpr float kPlayY = 400.0f;

// The level cards, in the order of the web-shooter's levels.
struct LevelCard {
    // Serves twice: as the name of the card's object and as its large text.
    const char* title;
    const char* subtitle;
    Colour colour;
};

// A card's place here becomes its index in the selection's items, so "Level 3" is index 2.
// Reordering or inserting a row shifts the indices after it.
const LevelCard kCards[] = {
    {"Level 1", "Rooftops at dusk", Colour(0.85f, 0.35f, 0.25f)},
    {"Level 2", "The harbour cranes", Colour(0.20f, 0.50f, 0.80f)},
    {"Level 3", "Under the bridge", Colour(0.35f, 0.65f, 0.35f)},
    {"Level 4", "Skyline at night", Colour(0.45f, 0.30f, 0.70f)},
};

Label& Text(Runtime& runtime, std::string name, SceneObject& parent, Vector3 position,
            std::string text, float fontSize) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.SetLocalPosition(position);
    Label& label = object.Add<Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

// Sets no image, which leaves a plain coloured plate; the returned sprite lets a caller add an
// image in the same statement.
Sprite& Panel(SceneObject& object, float width, float height, Colour colour) {
    Sprite& sprite = object.Add<Sprite>();
    sprite.colour = colour;
    sprite.width = width;
    sprite.height = height;
    return sprite;
}

// A picture (an image, or a plate of its colour) with an optional caption that catches taps and
// turns them into its button's onClick.
SceneObject& Control(Runtime& runtime, std::string name, SceneObject& parent, Vector3 position,
                     float width, float height, Colour colour, std::string image,
                     std::string caption = {}, float fontSize = 40.0f) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.SetLocalPosition(position);
    Panel(object, width, height, colour).image = std::move(image);
    // The touch area takes the picture's size, so the part that reacts is the part the player
    // sees.
    TouchArea& area = object.Add<TouchArea>();
    area.width = width;
    area.height = height;
    object.Add<Button>();
    // The caption is a child at the control's own origin, so it moves along with it. With an empty
    // caption no label object is created.
    if (!caption.empty()) Text(runtime, "Caption", object, Vector3(), std::move(caption), fontSize);
    return object;
}

// The control must carry a Button, as everything made by Control does: the lookup's result is
// dereferenced unchecked.
Event<>& OnClick(SceneObject& control) {
    return control.Find<Button>()->onClick;
}

const Colour kPlayColour(0.90f, 0.55f, 0.10f);

}  // namespace

// The web-shooter has to be built first, because its ui is dereferenced here for the back button
// and handed to the selection as the game container.
LevelSelectionContent BuildLevelSelectionContent(Runtime& runtime,
                                                 const WebShooterContent& webShooter) {
    LevelSelectionContent content;
    SceneObject& root = runtime.CreateObject("Level selection");
    root.Add<ScreenCanvas>();
    root.Add<Orientation>();
    content.root = Ref<SceneObject>(root);

    SceneObject& panel = runtime.CreateObject("Select panel", &root);
    content.selectPanel = Ref<SceneObject>(panel);
    Text(runtime, "Title", panel, Vector3(0.0f, 800.0f, 0.0f), "Choose a level", 52.0f);

    // ---- the carousel: the cards come hidden, the selection screen shows the first
    for (const LevelCard& card : kCards) {
        SceneObject& item = runtime.CreateObject(card.title, &panel);
        item.SetLocalPosition(Vector3(0.0f, kCardY, 0.0f));
        Panel(item, kCardWidth, kCardHeight, card.colour);
        Text(runtime, "Title", item, Vector3(0.0f, 30.0f, 0.0f), card.title, 64.0f);
        Text(runtime, "Subtitle", item, Vector3(0.0f, -55.0f, 0.0f), card.subtitle, 34.0f);
        // All the cards stand at the same spot, so any left visible would cover one another.
        item.Hide();
        content.items.emplace_back(item);
    }
    // The arrows sit symmetrically: centred at 410 and 120 wide, each spans 350 to 470 from the
    // middle, 70 units clear of the card's edge at 280 and of the canvas edge at 540.
    SceneObject& left = Control(runtime, "Previous level", panel, Vector3(-410.0f, kCardY, 0.0f),
                                120.0f, 180.0f, Colour::White(), "button_left");
    SceneObject& right = Control(runtime, "Next level", panel, Vector3(410.0f, kCardY, 0.0f),
                                 120.0f, 180.0f, Colour::White(), "button_right");
    content.leftButton = Ref<SceneObject>(left);
    content.rightButton = Ref<SceneObject>(right);

    // ---- the two ways to play
    SceneObject& play = Control(runtime, "Play", panel, Vector3(-220.0f, kPlayY, 0.0f), 380.0f,
                                120.0f, kPlayColour, "", "Play", 48.0f);
    content.playButton = Ref<SceneObject>(play);
    // The glow is an object of its own at the button's position, not a child of it, so it can
    // blink independently. At 520 by 240 it reaches 70 units past the button on each side and 60
    // above and below.
    SceneObject& hint = runtime.CreateObject("Play in 3D hint", &panel);
    hint.SetLocalPosition(Vector3(220.0f, kPlayY, 0.0f));
    Panel(hint, 520.0f, 240.0f, Colour(1.0f, 0.85f, 0.30f)).image = "glow";
    SpriteBlinker& pulse = hint.Add<SpriteBlinker>();
    pulse.isStatic = true;
    pulse.startDelay = 0.0f;
    pulse.blinkDuration = 0.8f;
    content.play3DHint = Ref<SpriteBlinker>(pulse);
    SceneObject& play3D = Control(runtime, "Play in 3D", panel, Vector3(220.0f, kPlayY, 0.0f),
                                  380.0f, 120.0f, kPlayColour, "", "Play in 3D", 48.0f);
    content.play3DButton = Ref<SceneObject>(play3D);

    // ---- the store page, when the deployment has one
    const std::string& storePage = StorePageSettings::Of(runtime).androidUrl;
    SceneObject& rate = Control(runtime, "Rate the game", panel, Vector3(340.0f, -740.0f, 0.0f),
                                300.0f, 90.0f, Colour::White(), "button", "Rate the game", 34.0f);
    OpenUrl& opener = rate.Add<OpenUrl>();
    opener.andoidURL = storePage;
    // Without a store address the flag stays false, yet the button is still built and its
    // references are set.
    opener.android = !storePage.empty();
    content.rateButton = Ref<SceneObject>(rate);
    content.rate = Ref<OpenUrl>(opener);

    // ---- the way back from the web-shooter
    SceneObject& back =
        Control(runtime, "Back to levels", *webShooter.ui, Vector3(-440.0f, 760.0f, 0.0f), 120.0f,
                120.0f, Colour::White(), "button_back");
    content.backButton = Ref<SceneObject>(back);

    // Created without a parent, which keeps it outside the hub's tree.
    SceneObject& initer = runtime.CreateObject("Initer");
    content.carrier = Ref<Init>(initer.Add<Init>());

    // Sits on the root, not on the panel it receives as its select container, so hiding that panel
    // does not hide the component's own object. The items are assigned after the loop above has
    // filled them.
    VRSelectScript& selection = root.Add<VRSelectScript>();
    selection.selectContainer = content.selectPanel;
    selection.gameContainer = webShooter.ui;
    selection.initer = Ref<SceneObject>(initer);
    selection.items = content.items;
    content.selection = Ref<VRSelectScript>(selection);

    OnClick(left).Subscribe(&selection, &VRSelectScript::SwitchLeft);
    OnClick(right).Subscribe(&selection, &VRSelectScript::SwitchRight);
    OnClick(play).Subscribe(&selection, &VRSelectScript::Load);
    OnClick(play3D).Subscribe(&selection, &VRSelectScript::Load3D);
    OnClick(back).Subscribe(&selection, &VRSelectScript::ShowSelect);

    // Must stay after the last assignment to content, since a field set later would be missing
    // from what the component holds.
    root.Add<SceneContent<LevelSelectionContent>>().content = content;
    return content;
}

}  // namespace silkline

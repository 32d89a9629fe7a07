/*
 * Builds the arrival screen: a canvas with a backdrop, a title whose text the CarriedIndexDisplay
 * fills in when it starts, and a back button that loads the portrait scene. References to the
 * parts are gathered in one struct, which is both stored on the root and returned.
 */
#include "scenes/game/ArrivalContent.h"

#include "game/presentation/SceneNames.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "scenes/SceneContent.h"

namespace silkline {

ArrivalContent BuildArrivalContent(Runtime& runtime) {
    // The landscape canvas is 1920 x 1080 UI units around its centre, y up.
    ArrivalContent content;
    SceneObject& root = runtime.CreateObject("Arrival");
    content.root = Ref<SceneObject>(root);
    ScreenCanvas& canvas = root.Add<ScreenCanvas>();
    canvas.referenceWidth = 1920.0f;
    canvas.referenceHeight = 1080.0f;
    // With no image set, the sprite is a plain plate of its colour, sized to the whole reference
    // canvas.
    Sprite& backdrop = root.Add<Sprite>();
    backdrop.colour = Colour(0.10f, 0.14f, 0.22f);
    backdrop.width = 1920.0f;
    backdrop.height = 1080.0f;

    SceneObject& title = runtime.CreateObject("Arrived level", &root);
    title.SetLocalPosition(Vector3(0.0f, 80.0f, 0.0f));
    Label& label = title.Add<Label>();
    label.fontSize = 72.0f;
    content.label = Ref<Label>(label);
    // The display shares the title's object and gets its label before it starts, since it writes
    // the text then.
    CarriedIndexDisplay& display = title.Add<CarriedIndexDisplay>();
    display.label = content.label;
    content.display = Ref<CarriedIndexDisplay>(display);

    // The way back, where the shop has its own: the top left corner.
    SceneObject& back = runtime.CreateObject("Back to the hub", &root);
    // The 120 unit icon spans x from -920 to -800 and y from 380 to 500, so it keeps 40 units from
    // the left and top edges.
    back.SetLocalPosition(Vector3(-860.0f, 440.0f, 0.0f));
    Sprite& icon = back.Add<Sprite>();
    icon.image = "button_back";
    icon.width = 120.0f;
    icon.height = 120.0f;
    TouchArea& area = back.Add<TouchArea>();
    area.width = 120.0f;
    area.height = 120.0f;
    back.Add<Button>();
    LoadLevelOnClickAsync& loader = back.Add<LoadLevelOnClickAsync>();
    loader.levelName = kPortraitSceneName;
    content.backButton = Ref<SceneObject>(back);
    content.back = Ref<LoadLevelOnClickAsync>(loader);

    // The holder gets a copy, so every field must be filled by now; one set later would be missing
    // from what SceneContent finds.
    root.Add<SceneContent<ArrivalContent>>().content = content;
    return content;
}

}  // namespace silkline

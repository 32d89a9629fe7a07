/*
 * Builds screen parts from a few small steps: Picture and Text make objects, CatchTouches gives an
 * object its touch box, and Control and TouchPadControl combine them.
 */
#include "scenes/shared/SceneUi.h"

#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/ScreenCanvas.h"

namespace silkline {

SceneObject& LandscapeCanvas(Runtime& runtime, std::string name, int sortingOrder) {
    SceneObject& object = runtime.CreateObject(std::move(name));
    ScreenCanvas& canvas = object.Add<ScreenCanvas>();
    canvas.referenceWidth = 1920.0f;
    canvas.referenceHeight = 1080.0f;
    canvas.sortingOrder = sortingOrder;
    return object;
}

Label& Text(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
            std::string text, float fontSize, const Colour& colour) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.SetLocalPosition(at);
    Label& label = object.Add<Label>();
    label.SetText(std::move(text));
    label.fontSize = fontSize;
    label.colour = colour;
    return label;
}

SceneObject& Picture(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
                     float width, float height, std::string image, const Colour& colour) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.SetLocalPosition(at);
    Sprite& sprite = object.Add<Sprite>();
    sprite.SetImage(std::move(image));
    sprite.width = width;
    sprite.height = height;
    sprite.colour = colour;
    return object;
}

TouchArea& CatchTouches(SceneObject& object, float width, float height) {
    TouchArea& area = object.Add<TouchArea>();
    area.width = width;
    area.height = height;
    return area;
}

SceneObject& Control(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
                     float width, float height, std::string image, std::string caption,
                     float captionSize) {
    SceneObject& object =
        Picture(runtime, std::move(name), parent, at, width, height, std::move(image));
    // The touch box gets the picture's size, so the whole picture can be tapped, transparent
    // corners included.
    CatchTouches(object, width, height);
    object.Add<Button>();
    // The caption is a child at the picture's centre, so it moves with the control; an empty one
    // creates no object.
    if (!caption.empty())
        Text(runtime, "Caption", object, Vector3(), std::move(caption), captionSize);
    return object;
}

Event<>& OnClick(SceneObject& control) {
    // The object must carry a Button, as those from Control do: the result of Find is used
    // unchecked.
    return control.Find<Button>()->onClick;
}

TouchPad& TouchPadControl(Runtime& runtime, SceneObject& canvas) {
    // A 300 wide ring centred on (-700, -300) leaves 110 units to the left edge at -960 and 90 to
    // the bottom at -540.
    SceneObject& pad = Picture(runtime, "Touch pad", canvas, {-700.0f, -300.0f, 0.0f}, 300.0f,
                               300.0f, "gauge_ring", Colour(1.0f, 1.0f, 1.0f, 0.6f));
    CatchTouches(pad, 300.0f, 300.0f);
    TouchPad& touchPad = pad.Add<TouchPad>();
    // Half the ring's size, so the pad's reach ends where the picture does; change the two
    // together.
    touchPad.radius = 150.0f;
    return touchPad;
}

}  // namespace silkline

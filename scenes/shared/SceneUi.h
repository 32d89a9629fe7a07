#pragma once

#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"

namespace silkline {

// The building blocks of the scenes' screens. Those that make an object make one, named, under
// its parent at a local position in UI units, so that a builder reads as the layout it makes.

// A screen canvas laid out for the landscape screen, 1920 x 1080 units around its centre.
SceneObject& LandscapeCanvas(Runtime& runtime, std::string name, int sortingOrder);

Label& Text(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
            std::string text, float fontSize = 36.0f, const Colour& colour = Colour::White());

// A picture of `image`, or with no image a plate of its colour.
SceneObject& Picture(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
                     float width, float height, std::string image,
                     const Colour& colour = Colour::White());

// A box of the given size on `object` that takes the touches on it, so that they reach nothing
// below it.
TouchArea& CatchTouches(SceneObject& object, float width, float height);

// A control the player taps: a picture, its touch area and the button that turns a tap into
// onClick, with an optional caption on it.
SceneObject& Control(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
                     float width, float height, std::string image, std::string caption = {},
                     float captionSize = 36.0f);

// The click of a control that Control made.
Event<>& OnClick(SceneObject& control);

// The pad under the player's left thumb on a landscape canvas: a ring in the bottom left corner
// that takes the touches on it.
TouchPad& TouchPadControl(Runtime& runtime, SceneObject& canvas);

}  // namespace silkline

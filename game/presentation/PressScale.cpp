/*
 * Sets the object's local scale anew on every frame from the button's pressed state, so a release
 * returns it to 1 with nothing to remember.
 */
#include "game/presentation/PressScale.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace silkline {

void PressScale::OnFrame() {
    const Button* button = Object().Find<Button>();
    const float scale = button && button->IsPressed() ? pressedScale : 1.0f;
    Object().SetLocalScale(Vector3(scale, scale, 1.0f));
}

}  // namespace silkline

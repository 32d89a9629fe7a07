/*
 * Lays out the control choices from a small table and hands back references to the tappable
 * pictures. No click handlers are attached here; that is left to the caller, as is showing the
 * gyroscope note.
 */
#include "scenes/controls/ControlModeButtons.h"

#include "scenes/shared/SceneUi.h"

namespace silkline {

ControlModeButtons BuildControlModeButtons(Runtime& runtime, SceneObject& panel) {
    struct Mode {
        const char* name;
        const char* icon;
        float x;
        // Points at the field that receives the built control, so a new mode takes a table row and
        // a field but no branch in the loop.
        Ref<SceneObject> ControlModeButtons::*slot;
    };
    static const Mode modes[] = {
        {"Touch", "flight_mode_touch", -450.0f, &ControlModeButtons::touch},
        {"Gyroscope", "flight_mode_gyroscope", 0.0f, &ControlModeButtons::gyroscope},
        {"Cardboard", "flight_mode_cardboard", 450.0f, &ControlModeButtons::cardboard}};
    ControlModeButtons buttons;
    for (const Mode& mode : modes) {
        buttons.*mode.slot =
            Control(runtime, mode.name, panel, {mode.x, 20.0f, 0.0f}, 300.0f, 300.0f, mode.icon);
        Text(runtime, "Name", panel, {mode.x, -190.0f, 0.0f}, mode.name, 48.0f);
    }
    return buttons;
}

Label& BuildNoGyroscopeNote(Runtime& runtime, SceneObject& panel) {
    Label& note = Text(runtime, "No gyroscope", panel, {0.0f, -260.0f, 0.0f},
                       "This device has no gyroscope", 34.0f, Colour(1.0f, 0.6f, 0.5f));
    note.Object().Hide();
    return note;
}

}  // namespace silkline

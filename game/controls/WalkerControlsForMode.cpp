/*
 * Translates the current control mode into walker settings, starting from the WalkerControls
 * defaults and overriding only what the mode changes.
 */
#include "game/controls/WalkerControlsForMode.h"

#include "game/controls/ManagementControl.h"

namespace silkline {

WalkerControls WalkerControlsForMode() {
    WalkerControls controls;
    ManagementControl* manager = ManagementControl::Instance.Get();
    if (!manager) return controls;
    switch (manager->typeManagementControl) {
        // Touch keeps the defaults untouched, which is why a scene without a manager behaves the
        // same way.
        case TypeOfManagementControl::Touch:
            break;
        case TypeOfManagementControl::Cardboard:
            controls.lookTurnsView = false;
            controls.movementFromAxes = false;
            controls.sideways = 0.0f;
            controls.forward = manager->cardboardVerticalInput;
            break;
        case TypeOfManagementControl::Gyroscope:
        case TypeOfManagementControl::None:
        // Also catches a value outside the enum, treating it as no mode.
        default:
            controls.lookTurnsView = false;
            break;
    }
    return controls;
}

}  // namespace silkline

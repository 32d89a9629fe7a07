/*
 * Turns the chosen control mode into scene pieces that are shown, hidden, enabled or disabled.
 * Selecting only records the mode; enabling and disabling read that one field and run the matching
 * case, each step going through a small helper that tolerates an unset reference. The walker
 * controls read the same field and the forward input through Instance, so a change to either
 * reaches them without a call. Disable the current mode before selecting the next, since disabling
 * acts on whatever mode is recorded at that moment.
 */
#include "game/controls/ManagementControl.h"

#include "game/controls/CardboardFireTarget.h"
#include "platform/core/Log.h"
#include "platform/sensors/Gyroscope.h"

namespace silkline {

// A manager created later takes this place, and WalkerControlsForMode then reads its mode instead.
void ManagementControl::OnCreated() {
    Instance = Ref<ManagementControl>(this);
}

void ManagementControl::OnStarted() {
    SetShown(touchCanvas, "touchCanvas", false);
    CheckAvailabilityOfManagementTypes();
}

// Only shows the notice when there is no gyroscope; SelectGyroscope stays possible.
void ManagementControl::CheckAvailabilityOfManagementTypes() {
    SetShown(notSupported, "notSupported", !Gyroscope::Current().IsSupported());
}

// The pick counts before EnableSelectedManagementType runs: TouchLook and WalkerControlsForMode
// read the field directly, while canvases and scripts still stand as they were.
void ManagementControl::SelectTouchType() {
    typeManagementControl = TypeOfManagementControl::Touch;
}

void ManagementControl::SelectGyroscope() {
    typeManagementControl = TypeOfManagementControl::Gyroscope;
}

void ManagementControl::SelectCardboardType() {
    typeManagementControl = TypeOfManagementControl::Cardboard;
}

void ManagementControl::EnableSelectedManagementType() {
    // Each enable applies its column to the scene as it is, without undoing what an earlier
    // mode switched on.
    switch (typeManagementControl) {
        case TypeOfManagementControl::Touch:
            SetEnabled(touchScript, "touchScript", true);
            SetShown(touchCanvas, "touchCanvas", true);
            SetShown(eventSystemCardboard, "eventSystemCardboard", false);
            SetShown(eventSystemTouch, "eventSystemTouch", true);
            SetShown(cardboardCanvas, "cardboardCanvas", false);
            SetEnabled(helpRotator, "helpRotator", false);
            SetTracking(cardboardInputTrackers, "cardboardInputTrackers", false);
            break;
        case TypeOfManagementControl::Gyroscope:
            // Two separate switches: EnableGyro turns on the phone's sensor, SetEnabled the
            // component that turns the camera.
            if (gyroScript) {
                gyroScript->EnableGyro();
            } else {
                WarnUnset("gyroScript");
            }
            SetEnabled(gyroScript, "gyroScript", true);
            SetShown(cardboardCanvas, "cardboardCanvas", false);
            SetShown(touchCanvas, "touchCanvas", true);
            SetShown(eventSystemCardboard, "eventSystemCardboard", false);
            SetShown(eventSystemTouch, "eventSystemTouch", true);
            SetEnabled(helpRotator, "helpRotator", false);
            SetTracking(cardboardInputTrackers, "cardboardInputTrackers", true);
            SetTracking(gyroscopeInputTrackers, "gyroscopeInputTrackers", true);
            LoadCardboard();
            break;
        case TypeOfManagementControl::Cardboard:
            SetShown(cardboardCanvas, "cardboardCanvas", true);
            SetEnabled(frameEffect, "frameEffect", false);
            // The one mode that runs helpRotator; the other two switch it off.
            SetEnabled(helpRotator, "helpRotator", true);
            SetTracking(cardboardInputTrackers, "cardboardInputTrackers", true);
            LoadCardboard();
            break;
        case TypeOfManagementControl::None:
            break;
    }
}

// Going from touch to cardboard, a call made while the mode is still Touch hides touchCanvas; made
// after SelectCardboardType, it takes the Cardboard case and the canvas stays up.
void ManagementControl::DisableManagementControl() {
    switch (typeManagementControl) {
        case TypeOfManagementControl::Touch:
            SetEnabled(touchScript, "touchScript", false);
            SetShown(touchCanvas, "touchCanvas", false);
            break;
        case TypeOfManagementControl::Gyroscope:
            if (gyroScript) {
                gyroScript->DisableGyro();
            } else {
                WarnUnset("gyroScript");
            }
            SetEnabled(gyroScript, "gyroScript", false);
            SetShown(touchCanvas, "touchCanvas", false);
            break;
        case TypeOfManagementControl::Cardboard:
            SetShown(cardboardMoveButton, "cardboardMoveButton", false);
            break;
        case TypeOfManagementControl::None:
            break;
    }
}

void ManagementControl::LoadCardboard() {
    StartRoutine(LoadDevice("CardBoard"));
}

void ManagementControl::LoadNone() {
    StartRoutine(LoadDevice("None"));
}

// The name is passed by value so that the coroutine keeps its own copy across the suspension; a
// reference could outlive the caller's temporary string.
Routine ManagementControl::LoadDevice(std::string newDevice) {
    // The viewer's display is the scene's to set up; the switch only gives the runtime the frame
    // it needs between two devices. The name says which way it goes, for whoever debugs it.
    (void)newDevice;
    co_await NextFrame();
}

// The input stays at 1 until CardboardStop, so one press keeps the walker going without further
// calls.
void ManagementControl::CardboardMove() {
    cardboardVerticalInput = 1.0f;
}

void ManagementControl::CardboardStop() {
    cardboardVerticalInput = 0.0f;
}

void ManagementControl::CardBoardFire() {
    if (CardboardFireTarget* target = CardboardFireTarget::Current.Get()) {
        target->Fire();
    } else {
        Log::Warning("The viewer's fire control has no web to fire: there is no spider");
    }
}

// Gyroscope is the only mode whose enable case turns the sensor on, so the others return early.
void ManagementControl::OnQuit() {
    if (typeManagementControl != TypeOfManagementControl::Gyroscope) return;
    if (gyroScript) {
        gyroScript->DisableGyro();
    } else {
        WarnUnset("gyroScript");
    }
}

void ManagementControl::SetShown(const Ref<SceneObject>& object, const char* field, bool shown) {
    if (object) {
        object->SetShown(shown);
    } else {
        WarnUnset(field);
    }
}

// The template can be defined here because it is private and its callers are all in this source
// file; a caller elsewhere would need the definition in the header.
template <class T>
void ManagementControl::SetEnabled(const Ref<T>& component, const char* field, bool enabled) {
    if (component) {
        component->SetEnabled(enabled);
    } else {
        WarnUnset(field);
    }
}

// Sets the tracker's own flag, not the component's enabled state: its OnFrame still runs and
// returns at once while the flag is false.
void ManagementControl::SetTracking(const Ref<CustomInputTracking>& tracker, const char* field,
                                    bool on) {
    if (tracker) {
        tracker->isEnable = on;
    } else {
        WarnUnset(field);
    }
}

// For "touchCanvas" the text begins "The control-mode manager has no touchCanvas", so `field`
// should match the member's name.
void ManagementControl::WarnUnset(const char* field) const {
    Log::Warning(std::string("The control-mode manager has no ") + field +
                 ": that step of the switch is skipped");
}

}  // namespace silkline

#pragma once

#include <string>

#include "game/controls/CustomInputTracking.h"
#include "game/controls/GyroController.h"
#include "game/controls/HelpRotation.h"
#include "game/controls/TypeOfManagementControl.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/input/TouchPad.h"
#include "platform/viewer/ViewFrameEffect.h"

namespace silkline {

// The control-mode manager: holds the mode the player chose (touch, gyroscope, cardboard
// viewer) and switches the scene's control pieces on and off to match it. The mode lives as
// long as the manager's object; nothing is stored.
//
// A piece the designer left unset is skipped with a warning that names it, and the rest of the
// switch goes on: one missing canvas must not leave the player with no controls at all.
class ManagementControl : public Component {
public:
    static inline Static<Ref<ManagementControl>> Instance;

    TypeOfManagementControl typeManagementControl = TypeOfManagementControl::None;
    Ref<SceneObject> notSupported;
    Ref<SceneObject> eventSystemTouch;
    Ref<SceneObject> touchCanvas;
    Ref<TouchPad> touchScript;
    Ref<GyroController> gyroScript;
    Ref<CustomInputTracking> gyroscopeInputTrackers;
    Ref<ViewFrameEffect> frameEffect;
    Ref<SceneObject> eventSystemCardboard;
    Ref<SceneObject> cardboardCanvas;
    Ref<SceneObject> cardboardMoveButton;
    // The forward movement input in cardboard mode: 1 while moving, 0 otherwise.
    float cardboardVerticalInput = 0.0f;
    Ref<CustomInputTracking> cardboardInputTrackers;
    Ref<HelpRotation> helpRotator;

    // Bound to the mode buttons: they only pick; EnableSelectedManagementType applies.
    void SelectTouchType();
    void SelectGyroscope();
    void SelectCardboardType();
    void EnableSelectedManagementType();
    void DisableManagementControl();
    void LoadCardboard();
    void LoadNone();
    // Bound to the viewer's move control: pressed and released.
    void CardboardMove();
    void CardboardStop();
    // Bound to the viewer's fire control: fires the web of the swing.
    void CardBoardFire();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnQuit() override;

private:
    void CheckAvailabilityOfManagementTypes();
    Routine LoadDevice(std::string newDevice);

    // The switching steps, each skipping an unset piece with a warning.
    void SetShown(const Ref<SceneObject>& object, const char* field, bool shown);
    template <class T>
    void SetEnabled(const Ref<T>& component, const char* field, bool enabled);
    void SetTracking(const Ref<CustomInputTracking>& tracker, const char* field, bool on);
    void WarnUnset(const char* field) const;
};

}  // namespace silkline

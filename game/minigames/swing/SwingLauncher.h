#pragma once

#include <vector>

#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/viewer/StereoViewer.h"

namespace silkline {

// The way into the web swing within "game". The flight's screens carry a button to it: it hides
// the flight, shows the city (whose control-mode manager then takes over as the scene's manager,
// so that the walker reads the swing's mode), and asks how the player will look around. Choosing
// a mode switches its pieces on, sets the viewer stand-in up for the cardboard mode, and starts
// the swing's clock (the flight's controller stops time when the scene starts). The way back
// reloads the scene, which gives the flight back.
class SwingLauncher : public Component {
public:
    Ref<ManagementControl> manager;
    Ref<StereoViewer> viewer;
    // The way back that the viewer's gaze reaches, shown with the viewer.
    Ref<SceneObject> viewerBack;
    Ref<SceneObject> city;
    Ref<SceneObject> ui;
    Ref<SceneObject> modePanel;
    Ref<SceneObject> hud;
    // What the flight shows, hidden while the swing runs.
    std::vector<Ref<SceneObject>> flightParts;
    Ref<RewardedVideoController> economy;
    Ref<Label> balanceLabel;
    Colour airColour{0.72f, 0.78f, 0.86f, 1.0f};
    float airDensity = 0.004f;

    // Bound to the flight's "Web swing" buttons.
    void Open();
    // Bound to the swing's mode buttons.
    void ChooseTouch();
    void ChooseGyroscope();
    void ChooseCardboard();

    bool IsOpen() const { return open_; }
    bool IsSwinging() const { return swinging_; }

private:
    void Begin(bool inViewer);

    bool open_ = false;
    bool swinging_ = false;
};

}  // namespace silkline

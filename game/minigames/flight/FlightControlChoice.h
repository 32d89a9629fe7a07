#pragma once

#include "game/controls/ManagementControl.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/flight/DD_Select.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/viewer/StereoViewer.h"

namespace silkline {

// The three buttons of the flight's control choice. Each picks its mode on the control-mode
// manager and switches the mode's pieces on, sets the viewer stand-in up for the cardboard mode
// (the scene's job: the manager's device switch only waits a frame), and boards the flight: the
// airliner the player brought from the hub, or the one the carousel shows.
class FlightControlChoice : public Component {
public:
    Ref<ManagementControl> manager;
    Ref<DD_Game> game;
    Ref<DD_Select> select;
    Ref<StereoViewer> viewer;

    void ChooseTouch();
    void ChooseGyroscope();
    void ChooseCardboard();

private:
    void Board();
};

}  // namespace silkline

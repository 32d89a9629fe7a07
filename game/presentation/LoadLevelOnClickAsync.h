#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace silkline {

// A button that loads a scene: it turns the screen to the orientation of the scene it loads
// ("game 1" portrait, "game" landscape), starts the load and sets the loading label counting.
class LoadLevelOnClickAsync : public Component {
public:
    static constexpr double kOrientationWait = 0.1;

    std::string levelName;

    // The click of the control that carries the component. A click while a scene is already
    // loading, or while this button's own load is on its way, does nothing: a second load would
    // replace the scene twice.
    void OnClick() override;

    bool IsLoading() const { return IsRoutineRunning(loading_); }

private:
    Routine LoadNewLevel();

    RoutineHandle loading_;
};

}  // namespace silkline

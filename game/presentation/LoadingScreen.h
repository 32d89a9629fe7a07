#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/ui/Label.h"

namespace silkline {

// The overlay that covers a scene change: it shows itself while the platform reports a scene
// load in progress, hides itself when the load is over, and counts dots on its label in real
// time, so that the count goes on while the game stands at time scale 0.
class LoadingScreen : public Component {
public:
    static inline Static<Ref<LoadingScreen>> Instance;

    // Kept across scene loads as the one loading screen: copies that arrive with later scenes
    // destroy themselves.
    bool dontDestroy = false;
    // The overlay root that is switched on and off.
    Ref<SceneObject> loadingScreen;
    Ref<Label> loadingLabel;
    std::string labelPerfix = "Loading";
    // Real seconds between two label steps (a double, as the wait for it takes it).
    double labelUpdateTime = 1.0;
    bool isShown = false;

private:
    int32_t currentPoints = 0;
    int32_t maxPoints = 3;

public:
    static constexpr const char* kLabelRoutine = "LabelUpdate";

    void Show();
    void Hide();
    // One step of the dot animation. A loader starts the first step as a routine of its own
    // object, so that it ends with the loader; each step then starts the next on the loading
    // screen under kLabelRoutine, where Hide can stop it.
    Routine LabelUpdate();

    int32_t CurrentPoints() const { return currentPoints; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void SetLabel(std::string text);
};

}  // namespace silkline

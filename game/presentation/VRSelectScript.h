#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"

namespace silkline {

// The level selection screen: a carousel of levels, one shown at a time, switched left and right
// with wrap-around. "Play" opens the shown level of the web-shooter in this scene; "Play in 3D"
// turns the screen to landscape and loads the scene "game" behind the loading screen, with the
// index on the surviving Init carrier. Every switch stores the shown index under "level".
class VRSelectScript : public Component {
public:
    static inline Static<Ref<VRSelectScript>> Instance;

    Ref<SceneObject> selectContainer;
    Ref<SceneObject> gameContainer;
    // The object that carries the Init component.
    Ref<SceneObject> initer;
    // The carousel's level objects; the scene gives them hidden.
    std::vector<Ref<SceneObject>> items;

private:
    int32_t itemIndex = 0;
    int32_t maxIndex = 0;
    int32_t prevIndex = 0;

public:
    static constexpr const char* kLevelKey = "level";
    static constexpr double kOrientationWait = 0.1;

    // With no items the carousel has nothing to switch, and both do nothing.
    void SwitchLeft();
    void SwitchRight();
    void ShowSelect();
    void CloseSelect();
    void Load();
    // While a scene is already loading, or this screen's own load sequence is on its way, a
    // second press does nothing: the scene would be replaced twice, the second time without
    // the carrier that the first one consumed.
    void Load3D();

    int32_t ItemIndex() const { return itemIndex; }
    bool IsLoading() const { return IsRoutineRunning(loading_); }

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    Routine LoadSequence();
    void Switch(int32_t next);

    RoutineHandle loading_;
};

}  // namespace silkline

#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// A carousel-and-panels screen: a row of items of which exactly one is shown, switched left and
// right with wrap-around, and a selection panel, a game panel and an optional help panel. The
// scene provides every item but the first hidden.
class SelectScript : public Component {
public:
    bool openHelpOnStart = false;
    Ref<SceneObject> selectContainer;
    Ref<SceneObject> gameContainer;
    // Optional: everything that touches it skips it when it is absent.
    Ref<SceneObject> helpContainer;
    std::vector<Ref<SceneObject>> items;
    // Run-time state: the shown item, the last one, and the item shown before the last switch.
    int32_t levelIndex = 0;
    int32_t maxIndex = 0;
    int32_t prevIndex = 0;

    virtual void SwitchLeft();
    virtual void SwitchRight();
    void ShowSelect();
    void ShowGame();
    void OpenHelp();
    void Load();
    void Close();

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    // Hides the item shown before the switch, then shows the new one; the same item when there
    // is only one, so that its lockable item runs its disable and enable reactions.
    void ShowSwitchedItem();
    static void SetShown(const Ref<SceneObject>& object, bool shown);
};

}  // namespace silkline

#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/ui/AlphaTween.h"

namespace silkline {

// The flight's selection screen: a carousel that shows one item at a time, and the four panels
// of the flight (item selection, control choice, in game, game over). The carousel position is
// not stored: every visit starts at the first item.
class DD_Select : public Component {
public:
    static inline Static<Ref<DD_Select>> Instance;

    Ref<SceneObject> selectContainer;
    Ref<SceneObject> gameContainer;
    Ref<SceneObject> endGameContainer;
    Ref<SceneObject> controlContainer;
    std::vector<Ref<SceneObject>> selectItems;
    int32_t itemIndex = 0;

private:
    int32_t maxIndex = -1;
    int32_t prevIndex = 0;

public:
    // Fades the game-over label in when it is switched on.
    Ref<AlphaTween> gameOverLabel;

    void ShowSelect();
    void SwitchLeft();
    void SwitchRight();
    void ShowSelectControls();
    void ShowGame();
    void LoadGame();
    void ShowGameOver();

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    void ShowSwitched();
    static void SetShown(const Ref<SceneObject>& object, bool shown);
};

}  // namespace silkline

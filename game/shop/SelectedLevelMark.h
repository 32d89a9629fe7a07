#pragma once

#include "game/shop/UpgradeButton.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// Marks the selectable level that is in use: owning a level and selecting it are separate, and a
// player must see which of the owned ones is on. It sits on the level button and follows the
// category's level every frame, whatever changed it (a press, a purchase, a first grant).
class SelectedLevelMark : public Component {
public:
    Ref<UpgradeButton> button;
    Ref<SceneObject> mark;

protected:
    void OnFrame() override;
};

}  // namespace silkline

#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace silkline {

// Dims the screen behind a dialog and keeps touches from what lies under it: the shade is shown
// while any of the dialogs is, and hidden otherwise. Sits on an object that stays shown, since
// the shade itself is hidden most of the time.
class ModalShade : public Component {
public:
    Ref<SceneObject> shade;
    std::vector<Ref<SceneObject>> dialogs;

protected:
    void OnFrame() override;
};

}  // namespace silkline

/*
 * Works out the shade's state afresh each frame; empty dialog entries count as hidden, and
 * SetShown runs only on a change.
 */
#include "game/presentation/ModalShade.h"

#include "platform/core/SceneObject.h"

namespace silkline {

void ModalShade::OnFrame() {
    if (!shade) return;
    bool any = false;
    for (const Ref<SceneObject>& dialog : dialogs)
        any = any || (dialog && dialog->IsShown());
    if (shade->IsShownSelf() != any) shade->SetShown(any);
}

}  // namespace silkline

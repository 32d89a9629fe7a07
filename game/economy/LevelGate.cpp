/*
 * Holds back a play request for a locked level until its lock dialog has gone. Ask either starts
 * the level at once or opens the dialog and records the way and the item; OnFrame then watches the
 * dialog and settles the request exactly once.
 */
#include "game/economy/LevelGate.h"

#include "game/economy/ShowLockDialogOf.h"

namespace silkline {

LockItem* LevelGate::ShownLevel() const {
    const VRSelectScript* screen = selection.Get();
    if (!screen) return nullptr;
    const int32_t index = screen->ItemIndex();
    // An index outside the list gives null, which Ask treats as a level without a lock.
    if (index < 0 || static_cast<size_t>(index) >= levels.size()) return nullptr;
    return levels[static_cast<size_t>(index)].Get();
}

void LevelGate::Play() {
    Ask(Way::Here);
}

void LevelGate::Play3D() {
    Ask(Way::In3D);
}

void LevelGate::Ask(Way way) {
    LockItem* level = ShownLevel();
    if (!level || level->available) {
        Start(way);
        return;
    }
    ShowLockDialogOf(*level, economy.Get());
    waiting_ = way;
    waitingFor_ = Ref<LockItem>(*level);
}

void LevelGate::Start(Way way) {
    VRSelectScript* screen = selection.Get();
    if (!screen) return;
    if (way == Way::Here) {
        screen->Load();
    } else if (way == Way::In3D) {
        screen->Load3D();
    }
}

void LevelGate::OnFrame() {
    const LockItem* shown = ShownLevel();
    const bool locked = shown && !shown->available;
    for (const Ref<SceneObject>& mark : lockMarks) {
        if (mark && mark->IsShownSelf() != locked) mark->SetShown(locked);
    }
    if (waiting_ == Way::None) return;
    const RewardedVideoController* controller = economy.Get();
    const SceneObject* dialog = controller ? controller->simpleLockDialogUI.Get() : nullptr;
    // The video closes the dialog when it ends; until then the request waits.
    if (dialog && dialog->IsShown()) return;
    const Way way = waiting_;
    // The same level must still be on show: if the player has moved to another one, the request is
    // dropped even though the unlock succeeded.
    const bool unlocked = waitingFor_ && waitingFor_->available && waitingFor_.Get() == shown;
    waiting_ = Way::None;
    waitingFor_.Reset();
    if (unlocked) Start(way);
}

}  // namespace silkline

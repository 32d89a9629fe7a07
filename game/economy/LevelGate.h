#pragma once

#include <vector>

#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/presentation/VRSelectScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// Stands between the hub's two ways to play and the level selection: a level the player has not
// unlocked yet does not start. "Play" and "Play in 3D" on a locked level open its lock dialog
// instead, and once its video has unlocked it and the dialog has gone, the level starts the way
// the player asked. A dialog closed without the unlock forgets the request.
class LevelGate : public Component {
public:
    Ref<VRSelectScript> selection;
    // Each carousel level's lock, in carousel order; a level without one always plays.
    std::vector<Ref<LockItem>> levels;
    Ref<RewardedVideoController> economy;
    // Shown while the level on show is locked: the padlocks on the two play buttons.
    std::vector<Ref<SceneObject>> lockMarks;

    void Play();
    void Play3D();
    bool IsWaiting() const { return waiting_ != Way::None; }

protected:
    void OnFrame() override;

private:
    enum class Way { None, Here, In3D };
    void Ask(Way way);
    void Start(Way way);
    LockItem* ShownLevel() const;

    Way waiting_ = Way::None;
    Ref<LockItem> waitingFor_;
};

}  // namespace silkline

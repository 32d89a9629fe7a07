#pragma once

#include <cstddef>
#include <vector>

#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/economy/Wardrobe.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

// The "Featured" panel: one featured item on show at a time. Its items use the global lock, so
// the one on show is the controller's current lock item, with the controller's shared overlay
// while it is locked. The panel's button does what the item on show allows: "Unlock" opens its
// lock dialog, and an owned one is put on or taken off in the wardrobe. On the panel itself.
class Showcase : public Component {
public:
    std::vector<Ref<LockItem>> featured;
    // Each featured item's place among the wardrobe's suits.
    std::vector<size_t> suits;
    Ref<Wardrobe> wardrobe;
    Ref<RewardedVideoController> economy;
    Ref<Label> buttonCaption;

    void Open();
    void Close();
    void Next();
    // The panel's button.
    void Press();
    // The item on show, or null.
    LockItem* Shown() const;

    static constexpr const char* kUnlockText = "Unlock";
    static constexpr const char* kWearText = "Wear";
    static constexpr const char* kTakeOffText = "Take off";

protected:
    void OnFrame() override;

private:
    size_t ShownIndex() const;
};

}  // namespace silkline

#pragma once

#include <string>
#include <vector>

#include "game/economy/LockItem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

// The suits of the hub and the one the player wears. An owned suit is put on with a tap, and a
// tap on the one worn takes it off again, back to the classic look; the choice is kept in the
// settings store under its own key (kWornSuitKey), where both games read it. Each suit shows
// what it is to the player: its price while locked, "Owned", or "Wearing" with its mark.
class Wardrobe : public Component {
public:
    struct Suit {
        Ref<LockItem> item;
        // Its look's name (SuitLookNamed).
        std::string name;
        // Shown while it is worn.
        Ref<SceneObject> wornMark;
        Ref<Label> status;
        // Beside the status while the suit is for sale.
        Ref<SceneObject> coin;
    };
    std::vector<Suit> suits;

    // Puts the suit on when it is owned, or takes it off when it is worn; a locked one is left
    // to its lock.
    void PutOn(size_t index);
    // The name of the suit worn; empty for the classic look.
    const std::string& Worn() const { return worn_; }
    bool IsWorn(size_t index) const;

    static constexpr const char* kOwnedText = "Owned";
    static constexpr const char* kWearingText = "Wearing";
    static constexpr const char* kVideoText = "Free with a video";

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Wear(const std::string& name);
    void ShowState(const Suit& suit) const;

    std::string worn_;
};

}  // namespace silkline

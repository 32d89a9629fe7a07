#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/Sprite.h"

namespace silkline {

// One upgrade category's button and its sliding submenu of level buttons. At most one submenu
// is open: opening one tells every other enabled category button to close its own. Closing
// slides the submenu out in real time, so menus still close while the game is paused, and the
// button counts as open until the slide is over.
class CategoryButton : public Component {
public:
    using SubmenuOpen = Event<>;
    using SubmenuClose = Event<>;

    // The submenu is open, or still closing.
    bool active = false;
    // Taken from the button's own object on creation when the designer left it empty.
    Ref<Sprite> icon;
    Ref<SceneObject> subitems;
    // Forward opens, reverse closes; the close waits its duration.
    Ref<PositionTween> tween;

    static inline Static<SubmenuOpen> OnSubmenuOpen;
    // Raised when a submenu begins to close.
    static inline Static<SubmenuClose> OnSubmenuClose;

    void ChangeSubmenuState();
    void ShowSubmenu();
    // Starts the close slide when the submenu is open (or closing); otherwise does nothing.
    void CloseSubmenu();
    // Closed at once: no slide, no event.
    void ResetSubmenu();
    void SetIcon(const std::string& newIcon);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnStarted() override;
    void OnDisabled() override;
    void OnPress(bool down) override;

private:
    Routine CloseSequence();
    // A slide that is still running when the submenu opens again, or is reset, must not shut it
    // afterwards.
    void StopCloseSequences();
};

}  // namespace silkline

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace silkline {

// What the viewer's fire control fires (ManagementControl::CardBoardFire). The controls come
// before the games that use them, so the game that fires from the viewer (the swing's Spider)
// registers itself here as it is created, and the control-mode manager never names it. The
// newest one created is the one fired.
class CardboardFireTarget : public Component {
public:
    static inline Static<Ref<CardboardFireTarget>> Current;

    virtual void Fire() = 0;
};

}  // namespace silkline

#pragma once

#include "game/presentation/SuitDresser.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

namespace silkline {

// The player's right hand as both games show it: a sleeve, a glove and the web-shooter on the
// wrist, pointing along its object's +z, dressed in the suit worn whenever it is shown.
struct PlayerHand {
    Ref<SceneObject> hand;
    // Where the webs leave the shooter.
    Ref<SceneObject> nozzle;
    Ref<SuitDresser> suit;
};

PlayerHand BuildPlayerHand(Runtime& runtime, SceneObject& parent, const Vector3& at);

}  // namespace silkline

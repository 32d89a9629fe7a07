/*
 * Keeps point 0 of the line at the hand and point 1 at the place struck. Point 0 is renewed in
 * each physics step, and in each frame too while toGround is set. Point 1 is written only when the
 * line is shown, so `to` must be set before Set(true).
 */
#include "game/minigames/swing/SpiderNet.h"

#include "platform/core/Log.h"

namespace silkline {

void SpiderNet::OnStarted() {
    line = Ref<TwoPointLine>(Object().Find<TwoPointLine>());
    if (!line)
        Log::Info("The web '" + Object().Name() +
                  "' has no line renderer: it stays without a line");
}

void SpiderNet::OnPhysicsStep() {
    FollowHand();
}

void SpiderNet::OnFrame() {
    if (toGround) FollowHand();
}

void SpiderNet::FollowHand() {
    SceneObject* hand = Hand.Get();
    if (!hand) {
        // Once, not every step: the web still works from where it last was.
        if (!warnedNoHand_)
            Log::Warning("The web '" + Object().Name() + "' has no hand to start from");
        warnedNoHand_ = true;
        return;
    }
    from = hand->Position();
    if (TwoPointLine* shown = line.Get()) shown->SetPoint(0, from);
}

void SpiderNet::Set(bool state) {
    TwoPointLine* shown = line.Get();
    if (!shown) return;
    if (state) shown->SetPoint(1, to);
    shown->SetShown(state);
}

}  // namespace silkline

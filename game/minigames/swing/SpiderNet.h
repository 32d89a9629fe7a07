#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/TwoPointLine.h"

namespace silkline {

// The web of the swing: a line from the player's hand to where the web struck. Its own object is
// the web object that the spider flies along the line ahead of the player.
class SpiderNet : public Component {
public:
    // The hand's position, renewed continuously.
    Vector3 from;
    // Where the web struck.
    Vector3 to;
    Ref<SceneObject> Hand;
    // The web goes to the terrain or a road: the line's start then also follows the hand every
    // frame, as the player walks on.
    bool toGround = false;

private:
    Ref<TwoPointLine> line;

public:
    // Shows the line up to `to`, or hides it.
    void Set(bool state);

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void FollowHand();

    bool warnedNoHand_ = false;
};

}  // namespace silkline

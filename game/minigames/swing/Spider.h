#pragma once

#include "game/controls/CardboardFireTarget.h"
#include "game/minigames/swing/SpiderNet.h"
#include "platform/animation/PoseStateMachine.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/core/Vector3.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/PositionTween.h"
#include "platform/walker/FirstPersonWalker.h"

namespace silkline {

// The player of the web swing. A shot fires a web at the centre of the view, in the next physics
// step: a building pulls the player to cling two units in front of it (no gravity, no walking),
// the terrain or a road pulls the player close to the ground to walk on under stronger gravity,
// and a bandit is caught and pays, once. The pull is the position tween on the player; the scene
// ends the swing (EndTween) when the tween finishes.
class Spider : public CardboardFireTarget {
public:
    static inline Static<Ref<Spider>> I;

private:
    Ref<ViewCamera> cam;
    Ref<FirstPersonWalker> FPC;
    Ref<PositionTween> tween;
    bool fire = false;
    bool fly = false;

public:
    Ref<AudioClip> NetSound;
    Ref<AudioClip> Bandit;
    float MaxDistance = 100.0f;
    Ref<SpiderNet> Net;
    // Where the web object starts its flight along the line.
    Ref<SceneObject> From;
    Ref<PoseStateMachine> anim;

private:
    Vector3 from;
    Vector3 to;

public:
    // Bound to the fire button, and called by the viewer's fire action.
    void Fire() override;
    // Ends the current swing and hides the web line.
    void EndTween();

    bool IsFlying() const { return fly; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnPhysicsStep() override;

private:
    void Shoot();
    void Swing(const Vector3& point, const Vector3& normal, bool toGround);
    void CatchBandit(SceneObject& bandit, const Vector3& point);
};

}  // namespace silkline

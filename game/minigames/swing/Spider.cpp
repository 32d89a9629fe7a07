#include "game/minigames/swing/Spider.h"

#include <string>

#include "game/economy/RewardedVideoController.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/swing/Bandit.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/CollisionVolume.h"
#include "platform/physics/PhysicsWorld.h"

namespace silkline {

namespace {

// How far ahead of the pull the web object runs.
constexpr float kWebLead = 0.1f;

}  // namespace

void Spider::OnCreated() {
    I = Ref<Spider>(this);
    Current = Ref<CardboardFireTarget>(this);
}

void Spider::OnStarted() {
    cam = Ref<ViewCamera>(Object().FindInChildren<ViewCamera>());
    tween = Ref<PositionTween>(Object().Find<PositionTween>());
    FPC = Ref<FirstPersonWalker>(Object().Find<FirstPersonWalker>());
}

void Spider::Fire() {
    fire = true;
    if (PoseStateMachine* hand = anim.Get()) hand->SetTrigger("Fire");
    if (SoundPlayer* sounds = SoundPlayer::Instance.Get()) sounds->PlaySound(NetSound);
}

void Spider::EndTween() {
    fly = false;
    if (SpiderNet* net = Net.Get()) net->Set(false);
}

void Spider::OnPhysicsStep() {
    if (fly) {
        PositionTween* pull = tween.Get();
        SpiderNet* net = Net.Get();
        if (pull && net) {
            const float f = Clamp01(pull->Factor() + kWebLead);
            net->Object().SetPosition(from + (to - from) * f);
        }
    }
    if (fire) {
        fire = false;
        Shoot();
    }
}

void Spider::Shoot() {
    // A camera that was not there when the spider started (hidden, or added later) is looked for
    // again; without one the shot is spent without a web, quietly, as a miss is.
    if (!cam) cam = Ref<ViewCamera>(Object().FindInChildren<ViewCamera>());
    ViewCamera* view = cam.Get();
    if (!view) return;
    // The eye is inside the player's own capsule: the web passes through it.
    auto hit = PhysicsWorld::Current().CastRay(view->ViewportPointToRay({0.5f, 0.5f, 0.0f}),
                                               MaxDistance, Object());
    if (!hit || !hit->volume) return;
    SceneObject& target = hit->volume->Object();
    if (target.HasTag("Building") || target.HasTag("Terrain") || target.HasTag("Road")) {
        Swing(hit->point, hit->normal, !target.HasTag("Building"));
    } else if (target.HasTag("Bandit")) {
        CatchBandit(target, hit->point);
    }
}

void Spider::Swing(const Vector3& point, const Vector3& normal, bool toGround) {
    PositionTween* pull = tween.Get();
    if (!pull) {
        Log::Warning("The spider '" + Object().Name() + "' has no position tween to pull it");
        return;
    }
    fly = true;
    // The tween works in the player's local space.
    SceneObject* parent = Object().Parent().Get();
    auto local = [parent](const Vector3& world) {
        return parent ? parent->InverseTransformPoint(world) : world;
    };
    pull->from = local(Object().Position());
    Vector3 end = point + normal * 2.0f;
    float gravity = 0.0f, speed = 0.0f;
    if (toGround) {
        end = point + normal * 0.75f;
        gravity = 2.0f;
        speed = 3.0f;
    }
    pull->to = local(end);
    if (FirstPersonWalker* walker = FPC.Get()) {
        walker->SetGravityMultiplier(gravity);
        walker->SetWalkAndRunSpeed(speed);
    }
    pull->SetEnabled(true);
    pull->ResetToBeginning();
    pull->PlayForward();

    from = From ? From->Position() : Object().Position();
    to = point;
    if (SpiderNet* net = Net.Get()) {
        net->toGround = toGround;
        net->to = point;
        net->Set(true);
    }
}

void Spider::CatchBandit(SceneObject& target, const Vector3& point) {
    silkline::Bandit* bandit = target.Find<silkline::Bandit>();
    // A bandit is caught and paid for once: a web at him afterwards is spent as a miss is, or
    // every further shot at the same figure would pay again.
    if (bandit && bandit->IsCaught()) return;
    if (SoundPlayer* sounds = SoundPlayer::Instance.Get()) sounds->PlaySound(Bandit);
    if (!bandit) {
        Log::Warning("'" + target.Name() + "' is tagged Bandit but is no bandit: nobody is caught");
        return;
    }
    bandit->Catch();
    DD_Game* game = DD_Game::Instance.Get();
    RewardedVideoController* economy = RewardedVideoController::Instance.Get();
    if (game && economy) {
        economy->AddCurrency(game->baseReward, game->gameItemIndex);
    } else {
        Log::Warning(std::string("The bandit pays nothing: the scene has no ") +
                     (game ? "economy controller" : "flight controller to set the reward"));
    }
    if (SpiderNet* net = Net.Get()) {
        net->to = point;
        net->Set(true);
    }
}

}  // namespace silkline

/*
 * Queues triggers as they are set and, once a frame, runs them through the transitions, advances
 * the state's time and writes the blended pose to the parts. Starting records the rest transform
 * of the parts the states name, and poses are applied on top of that record, so offsets never add
 * up from frame to frame. The pose last written to each part is kept, and entering a state copies
 * it as the start of the new blend, so an interrupted blend carries on without a jump.
 */
#include "platform/animation/PoseStateMachine.h"

#include <algorithm>

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

namespace silkline {

namespace {

// Angles blend number by number, not by the shortest turn: halfway from 0 to 270 degrees is 135.
PartPose Blend(const PartPose& a, const PartPose& b, float t) {
    PartPose pose;
    pose.part = b.part;
    pose.offset = Vector3::Lerp(a.offset, b.offset, t);
    pose.eulerAngles = Vector3::Lerp(a.eulerAngles, b.eulerAngles, t);
    pose.scale = Vector3::Lerp(a.scale, b.scale, t);
    return pose;
}

}  // namespace

void PoseStateMachine::SetTrigger(const std::string& name) {
    ++counts_[name];
    if (!IsTriggerSet(name)) pending_.push_back(name);
}

void PoseStateMachine::ResetTrigger(const std::string& name) {
    std::erase(pending_, name);
}

bool PoseStateMachine::IsTriggerSet(const std::string& name) const {
    return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

int PoseStateMachine::TimesTriggered(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

const std::string& PoseStateMachine::CurrentState() const {
    static const std::string none;
    return running_ && state_ < states.size() ? states[state_].name : none;
}

SceneObject* PoseStateMachine::Posed() const {
    return target ? target.Get() : &Object();
}

void PoseStateMachine::OnStarted() {
    if (states.empty()) {
        Log::Warning("The pose state machine on '" + Object().Name() + "' has no states");
        return;
    }
    SceneObject* posed = Posed();
    for (const PoseState& state : states) {
        for (const PartPose& part : state.parts) {
            // A part named by several states is recorded once, before any pose has moved it.
            if (rest_.count(part.part)) continue;
            SceneObject* object = part.part.empty() ? posed : posed->FindChild(part.part);
            if (!object) {
                Log::Warning("The pose state machine on '" + Object().Name() + "' has no part '" +
                             part.part + "' below '" + posed->Name() + "'");
                continue;
            }
            rest_[part.part] = {Ref<SceneObject>(*object), object->LocalPosition(),
                                object->LocalRotation(), object->LocalScale()};
        }
    }
    // Begins each part at its rest pose, so the first state blends in from rest.
    for (const auto& [name, rest] : rest_) {
        PartPose still;
        still.part = name;
        shown_[name] = still;
    }
    running_ = true;
    Enter(0);
    Apply();
}

int PoseStateMachine::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void PoseStateMachine::Enter(size_t state) {
    blendFrom_ = shown_;
    state_ = state;
    stateTime_ = 0.0f;
}

PartPose PoseStateMachine::Target(const std::string& part) const {
    for (const PartPose& pose : states[state_].parts) {
        if (pose.part == part) return pose;
    }
    PartPose rest;
    rest.part = part;
    return rest;
}

void PoseStateMachine::OnFrame() {
    if (!running_) return;
    // Each set trigger that a transition from the current state takes moves the machine on;
    // the others stay set for a later state.
    std::vector<std::string> waiting;
    // Triggers run in the order they were set, each against the state the one before entered. With
    // A to B on "x" and B to C on "y", setting x then y reaches C in one frame; y then x stops at
    // B, and y waits.
    for (const std::string& trigger : pending_) {
        auto transition = std::find_if(transitions.begin(), transitions.end(), [&](const auto& t) {
            return t.trigger == trigger && (t.from.empty() || t.from == states[state_].name);
        });
        int to = transition == transitions.end() ? -1 : FindState(transition->to);
        if (to < 0) {
            waiting.push_back(trigger);
            continue;
        }
        Enter(static_cast<size_t>(to));
    }
    pending_ = std::move(waiting);

    stateTime_ += FrameTime::Delta();
    const PoseState& state = states[state_];
    // The hold counts from the end of the blend: 0.1 plus 0.2 seconds leaves at 0.3. An unknown
    // next state leaves the machine where it is.
    if (state.holdSeconds > 0.0f && stateTime_ >= state.blendSeconds + state.holdSeconds) {
        int next = FindState(state.next);
        if (next >= 0) Enter(static_cast<size_t>(next));
    }
    Apply();
}

void PoseStateMachine::Apply() {
    const PoseState& state = states[state_];
    // A zero blend time snaps straight to the pose and avoids dividing by zero.
    const float t = state.blendSeconds > 0.0f ? Clamp01(stateTime_ / state.blendSeconds) : 1.0f;
    for (auto& [name, rest] : rest_) {
        SceneObject* object = rest.object.Get();
        if (!object) continue;
        PartPose pose = Blend(blendFrom_[name], Target(name), t);
        shown_[name] = pose;
        object->SetLocalPosition(rest.position + pose.offset);
        object->SetLocalRotation(rest.rotation * Quaternion::Euler(pose.eulerAngles));
        object->SetLocalScale(Vector3::Scale(rest.scale, pose.scale));
    }
}

}  // namespace silkline

#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/animation/PoseState.h"
#include "platform/animation/PoseTransition.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

namespace silkline {

// Poses an object (and parts of it) by named triggers: a small state machine whose states are
// poses, blended into over scaled time. A gun hand recoils on "Fire" and comes back by itself;
// a figure drops into a caught pose on "Catch" and stays there.
//
// Triggers work as switches: setting one that is already set changes nothing, and a trigger
// stays set until a transition takes it, at the next frame step. The first state is where the
// machine starts; the poses are offsets from the rest pose the parts had when it started.
class PoseStateMachine : public Component {
public:
    std::vector<PoseState> states;
    std::vector<PoseTransition> transitions;
    // What is posed: the component's own object when empty.
    Ref<SceneObject> target;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // How often SetTrigger was called with the name, set or not.
    int TimesTriggered(const std::string& name) const;

    const std::string& CurrentState() const;
    // Seconds since the current state was entered, in scaled time.
    float StateTime() const { return stateTime_; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    struct Rest {
        Ref<SceneObject> object;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    void Enter(size_t state);
    int FindState(const std::string& name) const;
    SceneObject* Posed() const;
    PartPose Target(const std::string& part) const;
    void Apply();

    std::vector<std::string> pending_;
    std::map<std::string, int> counts_;
    std::map<std::string, Rest> rest_;
    // Where each part stood when the current state was entered, to blend from.
    std::map<std::string, PartPose> blendFrom_;
    std::map<std::string, PartPose> shown_;
    size_t state_ = 0;
    float stateTime_ = 0.0f;
    bool running_ = false;
};

}  // namespace silkline

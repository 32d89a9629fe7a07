#pragma once

#include <string>
#include <vector>

#include "platform/animation/PartPose.h"

namespace silkline {

// One state of a pose state machine: the pose its parts take (parts it does not name go back to
// rest), how long the blend into it lasts, and, for a passing state such as a recoil, how long
// it holds before it moves on to `next` by itself.
struct PoseState {
    std::string name;
    std::vector<PartPose> parts;
    float blendSeconds = 0.1f;
    // 0: the state lasts until a trigger leaves it.
    float holdSeconds = 0.0f;
    std::string next;
};

}  // namespace silkline

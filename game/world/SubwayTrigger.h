#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ContactListener.h"

namespace silkline {

// A zone at a subway entrance: when the player walks in, the subway's objects are shown (or
// hidden, by `activeState`) and the second group gets the opposite.
class SubwayTrigger : public Component, public ContactListener {
public:
    bool activeState = false;
    std::vector<Ref<SceneObject>> subwayObjects;
    std::vector<Ref<SceneObject>> deactivateObjects;

    void OnTriggerEntered(const Contact& contact) override;

private:
    void Switch(const std::vector<Ref<SceneObject>>& group, bool shown, const char* field);
};

}  // namespace silkline

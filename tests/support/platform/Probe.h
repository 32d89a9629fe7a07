#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace silkline::testing {

// Appends "<name>.<call>" to a shared journal for every lifecycle call it receives.
class Probe : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    bool hideSelfOnCreate = false;
    // Physics steps are noisy in most journals, so they are noted only when asked for.
    bool notePhysics = false;

protected:
    void OnCreated() override {
        Note("created");
        if (hideSelfOnCreate) Object().Hide();
        Note("created-end");
    }
    void OnEnabled() override { Note("enabled"); }
    void OnStarted() override { Note("started"); }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override {
        if (notePhysics) Note("physics");
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnQuit() override { Note("quit"); }

private:
    void Note(const char* call) {
        if (journal) journal->push_back(name + "." + call);
    }
};

}  // namespace silkline::testing

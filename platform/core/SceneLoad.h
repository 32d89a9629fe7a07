#pragma once

#include <cstdint>
#include <string>

namespace silkline {

// An asynchronous scene load in progress. It finishes at the end of a frame, when the new scene
// replaces the current one; routines can wait for it with WaitForLoad.
class SceneLoad {
public:
    const std::string& SceneName() const { return sceneName_; }
    bool IsDone() const { return done_; }
    // True when no scene of that name is registered; such a load is done at once.
    bool Failed() const { return failed_; }

private:
    friend class Runtime;
    std::string sceneName_;
    bool done_ = false;
    bool failed_ = false;
    uint64_t startFrame_ = 0;
    double startRealTime_ = 0.0;
};

}  // namespace silkline

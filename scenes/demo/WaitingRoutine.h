#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace silkline {

// Waits in scaled and in real seconds, with the game slowed down on the way, and reports when
// each wait ended.
class WaitingRoutine : public Component {
public:
    float scaledSeconds = 1.0f;
    float realSeconds = 1.0f;
    float slowTimeScale = 0.5f;
    std::function<void(const std::string&)> report;

    bool IsDone() const { return done_; }

protected:
    void OnStarted() override;

private:
    Routine Wait();

    bool done_ = false;
};

}  // namespace silkline

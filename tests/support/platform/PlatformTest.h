#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Static.h"
#include "platform/store/MemoryStore.h"

namespace silkline::testing {

// A fresh platform for every test: reset statics, captured log, and a runtime with its
// deterministic defaults (manual clock, in-memory store). Time moves only through Step/RunFor.
class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        StaticState::ResetAll();
        runtime_ = std::make_unique<Runtime>();
    }
    // The runtime goes before the derived fixture's members, which its components may use.
    void TearDown() override {
        runtime_.reset();
        StaticState::ResetAll();
    }

    Runtime& runtime() { return *runtime_; }
    MemoryStore& store() { return static_cast<MemoryStore&>(SettingsStore::Of(*runtime_)); }
    ManualClock& clock() { return *runtime_->GetManualClock(); }

    // One frame that lasts `dt` seconds of the host's clock.
    void Step(double dt = kFrame) {
        clock().Advance(dt);
        runtime_->Frame();
    }
    // Frames of `dt` until `seconds` have passed (the last frame may be shorter).
    void RunFor(double seconds, double dt = kFrame) {
        while (seconds > 1e-9) {
            double step = seconds < dt ? seconds : dt;
            Step(step);
            seconds -= step;
        }
    }
    // Destroys the runtime early (to test what survives it, or restarts).
    void Restart() {
        runtime_.reset();
        StaticState::ResetAll();
        runtime_ = std::make_unique<Runtime>();
    }

    static constexpr double kFrame = 1.0 / 60.0;

    LogCapture log;

private:
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace silkline::testing

/*
 * Registers a builder that puts each demo component on an object of its own.
 */
#include "scenes/demo/DemoScene.h"

#include "platform/core/Runtime.h"
#include "scenes/demo/FrameCounter.h"
#include "scenes/demo/RunCounter.h"
#include "scenes/demo/WaitingRoutine.h"

namespace silkline {

void RegisterDemoScene(Runtime& runtime, std::function<void(const std::string&)> report) {
    // The builder runs during a later scene load, so it keeps its own copy of `report` for the
    // components.
    runtime.RegisterScene(kDemoScene, [report](Runtime& rt) {
        rt.CreateObject("Frame counter").Add<FrameCounter>();
        auto& waiting = rt.CreateObject("Waiting").Add<WaitingRoutine>();
        // At time scale 0.5 this wait lasts about two real seconds.
        waiting.scaledSeconds = 1.0f;
        waiting.realSeconds = 0.5f;
        waiting.slowTimeScale = 0.5f;
        waiting.report = report;
        rt.CreateObject("Run counter").Add<RunCounter>().report = report;
    });
}

}  // namespace silkline

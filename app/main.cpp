#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeviceServices.h"
#include "app/autoplay/AutoplayDriver.h"
#include "platform/core/Runtime.h"
#include "platform/host/HeadlessHost.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"
#include "scenes/demo/DemoScene.h"
#include "scenes/demo/FrameCounter.h"
#include "scenes/demo/WaitingRoutine.h"

namespace silkline {
namespace {

int RunHeadless(Runtime& runtime) {
    AutoplayDriver driver(runtime, std::cout);
    RegisterDemoScene(runtime, [&driver](const std::string& line) { driver.Say(line); });
    runtime.LoadScene(kDemoScene);
    driver.Say("Silkline platform demo");
    while (!runtime.FindFirst<WaitingRoutine>()->IsDone())
        driver.Frames(1);
    driver.Say("Frames counted: " + std::to_string(runtime.FindFirst<FrameCounter>()->Frames()));
    runtime.Quit();
    return 0;
}

}  // namespace
}  // namespace silkline

int main(int argc, char** argv) {
    using namespace silkline;
    CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (line.error) {
        std::fprintf(stderr, "silkline: %s\n\n%s", line.error->c_str(), CommandLine::Usage());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (line.dataDirectory.empty()) line.dataDirectory = SqliteStore::DefaultDataDirectory();

    Runtime runtime;
    InstallDeviceServices(runtime, line.dataDirectory);
    if (!line.headless) {
        Log::Info("This build has no window yet: playing headless");
    }
    return RunHeadless(runtime);
}

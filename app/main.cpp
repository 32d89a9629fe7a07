#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeviceServices.h"
#include "app/WindowPlay.h"
#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/AutoplaySession.h"
#include "platform/ads/AdDeploymentSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/debugui/DebugPanel.h"
#include "platform/render/ImageFile.h"
#include "platform/screen/StorePageSettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/demo/DemoScene.h"

namespace silkline {
namespace {

// Another game is playing on the same data directory; the store has said which one.
constexpr int kExitDataDirectoryInUse = 3;

// `frames` above 0 stops the autoplay after that many frames, wherever it is.
int RunHeadless(Runtime& runtime, uint64_t frames) {
    AutoplayDriver driver(runtime, std::cout);
    driver.LimitFrames(frames);
    RegisterDemoScene(runtime, [&driver](const std::string& line) { driver.Say(line); });
    RegisterGameScenes(runtime);
    // Nothing is drawn headless but the debug panel, into its recorder, as the window would
    // draw it.
    DebugPanel::DrawEveryFrame(runtime);

    try {
        PlayDemo(driver);
        LoadAndWait(driver, kGame1Scene);
        PlayGame1(driver);
    } catch (const AutoplayDriver::Stopped&) {
        driver.Say("");
        driver.Say("Autoplay: stopped after " + std::to_string(driver.FramesRun()) + " frames");
    }
    runtime.Quit();
    SettingsStore::Current().Save();
    return 0;
}

}  // namespace
}  // namespace silkline

int main(int argc, char** argv) {
    using namespace silkline;
    const auto processStart = std::chrono::steady_clock::now();
    CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (line.error) {
        std::fprintf(stderr, "silkline: %s\n\n%s", line.error->c_str(), CommandLine::Usage());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    // The files a run writes for its player are checked before anything else happens: a name
    // that is a link, a device or a pipe, or one in a directory that does not exist, is refused.
    for (const auto& [option, file] :
         {std::pair{"--screenshot", line.screenshot}, std::pair{"--timing", line.timing}}) {
        std::string reason;
        if (!file.empty() && !ImageFile::CanWrite(file, &reason)) {
            Log::Error(std::string(option) + " cannot write there: " + reason);
            return 1;
        }
    }
    if (line.dataDirectory.empty()) line.dataDirectory = SqliteStore::DefaultDataDirectory();

    // The headless output is the autoplay's account of what happened: line by line, so that a
    // game that is stopped or killed has told everything up to that moment.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Runtime runtime;
    if (InstallDeviceServices(runtime, line.dataDirectory) ==
        DeviceServicesResult::DataDirectoryInUse) {
        return kExitDataDirectoryInUse;
    }
    InstallAdNetwork(runtime, AdDeploymentSettings::LoadFromSystem());
    StorePageSettings::Install(runtime, StorePageSettings::LoadFromSystem());
    if (line.headless) return RunHeadless(runtime, line.frames);

    // A screenshot or a timed run needs no display: it draws offscreen.
    const bool offscreen = !line.screenshot.empty() || !line.timing.empty();
    if (!offscreen && !HasDisplay()) {
        Log::Warning(
            "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): playing "
            "headless");
        return RunHeadless(runtime, line.frames);
    }
    if (std::optional<int> code = PlayInWindow(runtime, line, processStart)) return *code;
    return RunHeadless(runtime, line.frames);
}

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeviceServices.h"
#include "app/autoplay/AdsAutoplay.h"
#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/JourneyAutoplay.h"
#include "app/autoplay/ShopAutoplay.h"
#include "platform/ads/AdDeploymentSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/screen/StorePageSettings.h"
#include "platform/store/SqliteStore.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "scenes/demo/DemoScene.h"
#include "scenes/demo/FrameCounter.h"
#include "scenes/demo/WaitingRoutine.h"
#include "scenes/game1/AdsContent.h"

namespace silkline {
namespace {

// The platform demo: frames counted, waits in game and real time, and the run count.
void PlayDemo(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    runtime.LoadScene(kDemoScene);
    driver.Say("Silkline platform demo");
    while (!runtime.FindFirst<WaitingRoutine>()->IsDone())
        driver.Frames(1);
    driver.Say("Frames counted: " + std::to_string(runtime.FindFirst<FrameCounter>()->Frames()));
}

void LoadAndWait(AutoplayDriver& driver, const char* scene) {
    Runtime& runtime = driver.GetRuntime();
    driver.Say("");
    driver.Say("Loading \"" + std::string(scene) + "\"");
    runtime.LoadSceneAsync(scene);
    while (runtime.IsLoadingScene())
        driver.Frames(1);
    // The scene's components start in the frame after it was built.
    driver.Frames(1);
}

int RunHeadless(Runtime& runtime) {
    AutoplayDriver driver(runtime, std::cout);
    RegisterDemoScene(runtime, [&driver](const std::string& line) { driver.Say(line); });
    RegisterGameScenes(runtime);

    PlayDemo(driver);
    LoadAndWait(driver, kGame1Scene);
    PlayJourney(driver);
    driver.Say("");
    PlayAds(driver);
    driver.Say("");
    PlayShop(driver);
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
    InstallAdNetwork(runtime, AdDeploymentSettings::LoadFromSystem());
    StorePageSettings::Install(runtime, StorePageSettings::LoadFromSystem());
    if (!line.headless) Log::Info("This build has no window yet: playing headless");
    return RunHeadless(runtime);
}

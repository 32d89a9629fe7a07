/*
 * A click starts a routine that loads levelName. For the two named scenes it first turns the
 * screen, with a wait on either side of the turn; other names go straight to the load.
 */
#include "game/presentation/LoadLevelOnClickAsync.h"

#include "game/presentation/LoadingScreen.h"
#include "game/presentation/SceneNames.h"
#include "platform/core/Runtime.h"
#include "platform/screen/DeviceScreen.h"

namespace silkline {

void LoadLevelOnClickAsync::OnClick() {
    if (levelName.empty()) return;
    // Both tests are needed: the routine's handle covers the two waits, 0.1 + 0.1 = 0.2 seconds,
    // during which this button has not yet asked the runtime for a load.
    if (IsLoading() || GetRuntime().IsLoadingScene()) return;
    loading_ = StartRoutine("LoadNewLevel", LoadNewLevel());
}

Routine LoadLevelOnClickAsync::LoadNewLevel() {
    // The waits count real time: the screen that turns may stand at time scale 0.
    if (levelName == kPortraitSceneName) {
        co_await WaitRealSeconds(kOrientationWait);
        DeviceScreen::Current().SetOrientation(ScreenOrientation::Portrait);
        co_await WaitRealSeconds(kOrientationWait);
    } else if (levelName == kLandscapeSceneName) {
        co_await WaitRealSeconds(kOrientationWait);
        DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
        co_await WaitRealSeconds(kOrientationWait);
    }
    auto load = GetRuntime().LoadSceneAsync(levelName);
    bool labelStarted = false;
    if (LoadingScreen* screen = LoadingScreen::Instance.Get()) {
        StartRoutine(screen->LabelUpdate());
        labelStarted = true;
    }
    if (labelStarted) co_await WaitForLoad(load);
}

}  // namespace silkline

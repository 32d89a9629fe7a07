#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/presentation/LoadLevelOnClickAsync.h"
#include "game/presentation/LoadingScreen.h"
#include "platform/core/Runtime.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchArea.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {

// Scenes to move between: "start", where a test builds what it needs, and "game 1", "game" and
// "other", which only count their builds unless a test gives them content. Frames last 1/8 s
// unless a test says otherwise, so that sums of time steps are exact.
class SceneFlowTest : public PlatformTest {
protected:
    static constexpr double kDt = 0.125;

    using Content = std::function<void(Runtime&)>;

    // Registers the scenes and loads "start" with `start` as its content.
    void Begin(Content start) {
        contents["start"] = std::move(start);
        for (const char* name : {"start", "game 1", "game", "other"}) {
            runtime().RegisterScene(name, [this, name](Runtime& rt) {
                ++builds[name];
                if (auto content = contents.find(name);
                    content != contents.end() && content->second)
                    content->second(rt);
            });
        }
        runtime().LoadScene("start");
        builds.clear();
    }

    void Step(double dt = kDt) { PlatformTest::Step(dt); }
    void Tap(SceneObject& control) {
        runtime().Tap(control);
        Step();
    }

    // A loading screen as a scene has it: the component on a root, the overlay below it with
    // the label inside.
    static LoadingScreen& AddLoadingScreen(Runtime& rt, bool dontDestroy,
                                           const std::string& name = "Loading screen") {
        SceneObject& root = rt.CreateObject(name);
        SceneObject& overlay = rt.CreateObject("Overlay", &root);
        Label& label = rt.CreateObject("Label", &overlay).Add<Label>();
        LoadingScreen& screen = root.Add<LoadingScreen>();
        screen.dontDestroy = dontDestroy;
        screen.loadingScreen = Ref<SceneObject>(overlay);
        screen.loadingLabel = Ref<Label>(label);
        return screen;
    }

    // A control that loads `levelName` when tapped.
    static LoadLevelOnClickAsync& AddLoadButton(Runtime& rt, const std::string& levelName) {
        SceneObject& button = rt.CreateObject("Load " + levelName);
        button.Add<TouchArea>();
        LoadLevelOnClickAsync& loader = button.Add<LoadLevelOnClickAsync>();
        loader.levelName = levelName;
        return loader;
    }

    DeviceScreen& screen() { return DeviceScreen::Current(); }
    const std::string& LabelText() const { return LoadingScreen::Instance->loadingLabel->Text(); }
    bool OverlayShown() const { return LoadingScreen::Instance->loadingScreen->IsShown(); }

    std::map<std::string, Content> contents;
    std::map<std::string, int> builds;
};

}  // namespace silkline::testing

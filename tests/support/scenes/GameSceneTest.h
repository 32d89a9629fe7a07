#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Runtime.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "platform/store/SqliteStore.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/SceneContent.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {

// The game's scenes as a player moves through them, over one settings file of the test's own
// that outlives a restart: a player's taps, the waits for a scene, and what each part built.
class GameSceneTest : public PlatformTest {
protected:
    // The settings file and the scenes, in the runtime as it is now (no scene loaded yet).
    void InstallGame() {
        SettingsStore::Install(runtime(),
                               std::make_unique<SqliteStore>(data.Path() / "settings.db"));
        RegisterGameScenes(runtime());
    }
    // The game closed and opened again over the same file.
    void Reopen() {
        Restart();
        InstallGame();
    }
    // The phone held upright in front of the eyes, the way it is held to play.
    static void HoldThePhoneUpright() { Gyroscope::Current().Scripted()->SetAttitude(kUpright); }

    // What the newest build of a part made; a failure when it has not been built.
    template <class Content>
    Content Find() {
        std::optional<Content> content = SceneContent<Content>::Find(runtime());
        EXPECT_TRUE(content);
        return content ? *content : Content{};
    }
    // A player's tap: only on a control that is on the screen.
    void Tap(const Ref<SceneObject>& control) {
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->IsShown()) << control->Name() << " is not on screen";
        runtime().Tap(*control);
        Step();
    }
    // Frames until the scene `name` has replaced the current one and started.
    void WaitForScene(const std::string& name) {
        for (int i = 0;
             i < 600 && (runtime().IsLoadingScene() || runtime().CurrentSceneName() != name); ++i)
            Step();
        ASSERT_EQ(runtime().CurrentSceneName(), name);
        Step();
    }

    static inline const Quaternion kUpright = Quaternion::AngleAxis(90.0f, Vector3::Right());

    TempDirectory data;
};

}  // namespace silkline::testing

#include "game/presentation/LoadLevelOnClickAsync.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/game/presentation/SceneFlowTest.h"

namespace silkline::testing {
namespace {

class LoadLevelOnClickAsyncTest : public SceneFlowTest {
protected:
    void BeginWithButton(const std::string& levelName, bool withLoadingScreen = true) {
        Begin([this, levelName, withLoadingScreen](Runtime& rt) {
            if (withLoadingScreen) AddLoadingScreen(rt, true);
            button = Ref<LoadLevelOnClickAsync>(AddLoadButton(rt, levelName));
        });
        Step();
    }

    Ref<LoadLevelOnClickAsync> button;
};

struct OrientedLoad {
    const char* levelName;
    ScreenOrientation before;
    // Empty when the load starts at once and leaves the orientation as it is.
    std::optional<ScreenOrientation> after;
};

class LoadLevelOrientationTest : public LoadLevelOnClickAsyncTest,
                                 public ::testing::WithParamInterface<OrientedLoad> {};

// Both waits count real time, so they hold at time scale 0. At 60 frames a second each comes in
// the frame nearest to its time.
TEST_P(LoadLevelOrientationTest, TurnsTheScreenThenLoads) {
    const OrientedLoad& c = GetParam();
    constexpr double dt = 1.0 / 60.0;
    BeginWithButton(c.levelName);
    screen().SetOrientation(c.before);
    FrameTime::SetScale(0.0f);
    runtime().Tap(button->Object());
    Step(dt);
    const double clicked = FrameTime::UnscaledElapsed();

    if (!c.after) {
        EXPECT_TRUE(runtime().IsLoadingScene());
        EXPECT_EQ(screen().Orientation(), c.before);
        return;
    }
    double turned = -1.0;
    double loading = -1.0;
    while (loading < 0.0 && FrameTime::UnscaledElapsed() - clicked < 1.0) {
        EXPECT_FALSE(runtime().IsLoadingScene());
        Step(dt);
        const double t = FrameTime::UnscaledElapsed() - clicked;
        if (turned < 0.0 && screen().Orientation() != c.before) turned = t;
        if (runtime().IsLoadingScene()) loading = t;
    }
    EXPECT_EQ(screen().Orientation(), *c.after);
    EXPECT_NEAR(turned, 0.1, dt / 2.0);
    EXPECT_NEAR(loading - turned, 0.1, dt / 2.0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LoadLevelOrientationTest,
                         ::testing::Values(OrientedLoad{"game 1", ScreenOrientation::LandscapeLeft,
                                                        ScreenOrientation::Portrait},
                                           OrientedLoad{"game", ScreenOrientation::Portrait,
                                                        ScreenOrientation::LandscapeLeft},
                                           OrientedLoad{"other", ScreenOrientation::LandscapeRight,
                                                        std::nullopt}));

TEST_F(LoadLevelOnClickAsyncTest, LoadsTheSceneAndCountsTheLabel) {
    BeginWithButton("other");
    Tap(button->Object());
    EXPECT_TRUE(button->IsLoading());
    while (runtime().IsLoadingScene())
        Step();
    EXPECT_EQ(builds["other"], 1);
    EXPECT_EQ(runtime().CurrentSceneName(), "other");
}

TEST_F(LoadLevelOnClickAsyncTest, AnEmptyNameDoesNothing) {
    BeginWithButton("");
    Tap(button->Object());
    EXPECT_FALSE(runtime().IsLoadingScene());
    EXPECT_FALSE(button->IsLoading());
    EXPECT_EQ(runtime().Routines().Count(), 0u);
}

// Without a loading screen only the label animation is missing: the routine ends as the load
// begins, and the load goes on by itself.
TEST_F(LoadLevelOnClickAsyncTest, WithoutALoadingScreenTheSceneStillLoads) {
    BeginWithButton("other", false);
    Tap(button->Object());
    EXPECT_TRUE(runtime().IsLoadingScene());
    EXPECT_EQ(runtime().Routines().Count(), 0u);
    while (runtime().IsLoadingScene())
        Step();
    EXPECT_EQ(builds["other"], 1);
}

// A player who taps twice, during the turn of the screen or during the load, gets one load.
TEST_F(LoadLevelOnClickAsyncTest, ASecondClickDuringTheLoadIsIgnored) {
    for (bool withLoadingScreen : {true, false}) {
        SCOPED_TRACE(withLoadingScreen);
        Restart();
        builds.clear();
        BeginWithButton("game", withLoadingScreen);
        Tap(button->Object());
        Tap(button->Object());
        while (!runtime().IsLoadingScene())
            Step();
        Tap(button->Object());
        while (runtime().IsLoadingScene())
            Step();
        Step();
        EXPECT_EQ(builds["game"], 1);
        EXPECT_FALSE(runtime().IsLoadingScene());
    }
}

}  // namespace
}  // namespace silkline::testing

#include "game/presentation/LoadingScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/presentation/SceneFlowTest.h"

namespace silkline::testing {
namespace {

class LoadingScreenTest : public SceneFlowTest {
protected:
    // The start scene: a surviving loading screen and a button that loads "other".
    void BeginWithLoader() {
        Begin([this](Runtime& rt) {
            AddLoadingScreen(rt, true);
            button = Ref<LoadLevelOnClickAsync>(AddLoadButton(rt, "other"));
        });
        Step();
    }

    Ref<LoadLevelOnClickAsync> button;
};

TEST_F(LoadingScreenTest, StartsHiddenWithTheBareLabel) {
    BeginWithLoader();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(LoadingScreen::Instance->isShown);
    EXPECT_EQ(LabelText(), "Loading");
}

// The label counts in real time while the game stands still, and the overlay goes with the load.
TEST_F(LoadingScreenTest, CountsDotsInRealTimeWhileTheLoadRuns) {
    runtime().SetSceneLoadDuration(2, 4.5);
    BeginWithLoader();
    FrameTime::SetScale(0.0f);
    Tap(button->Object());
    const double clicked = FrameTime::UnscaledElapsed();
    ASSERT_TRUE(runtime().IsLoadingScene());
    ASSERT_TRUE(OverlayShown());

    // What the player sees, each time it changes, against real seconds since the click.
    std::vector<std::pair<double, std::string>> seen = {{0.0, LabelText()}};
    bool hidden = false;
    double hiddenAt = 0.0;
    while (FrameTime::UnscaledElapsed() - clicked < 8.0) {
        Step();
        const double t = FrameTime::UnscaledElapsed() - clicked;
        if (LabelText() != seen.back().second) seen.emplace_back(t, LabelText());
        if (!hidden && !OverlayShown()) {
            hidden = true;
            hiddenAt = t;
        }
    }
    const std::vector<std::pair<double, std::string>> expected = {
        {0.0, "Loading"},    {1.0, "Loading."}, {2.0, "Loading.."},
        {3.0, "Loading..."}, {4.0, "Loading"},
    };
    EXPECT_EQ(seen, expected);
    // The load ends at 4.5 s and the overlay goes in the next frame, the label left bare: the
    // steps on the loading screen end with it.
    EXPECT_TRUE(hidden);
    EXPECT_DOUBLE_EQ(hiddenAt, 4.5 + kDt);
    EXPECT_FALSE(LoadingScreen::Instance->isShown);
    EXPECT_EQ(LoadingScreen::Instance->CurrentPoints(), 0);
    EXPECT_EQ(runtime().Routines().Count(), 0u);
}

// The first step is the loader's: when the load replaces the loader's scene before the step is
// due, no dot is ever added.
TEST_F(LoadingScreenTest, TheFirstStepEndsWithTheLoader) {
    runtime().SetSceneLoadDuration(2, 0.5);
    BeginWithLoader();
    Tap(button->Object());
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_FALSE(button);
    EXPECT_EQ(LabelText(), "Loading");
    EXPECT_EQ(runtime().Routines().Count(), 0u);
}

// Hide stops only the steps on the loading screen: a loader that outlives a short load still
// adds its dot, and the count goes on.
TEST_F(LoadingScreenTest, HideLeavesTheLoadersOwnStep) {
    runtime().SetSceneLoadDuration(2, 0.5);
    BeginWithLoader();
    button->Object().SurviveSceneLoads();
    Tap(button->Object());
    for (int i = 0; i < 6; ++i)
        Step();
    ASSERT_FALSE(OverlayShown());
    ASSERT_EQ(LabelText(), "Loading");
    Step();
    Step();
    EXPECT_EQ(LabelText(), "Loading.");
}

TEST_F(LoadingScreenTest, ASecondSurvivingCopyDestroysItself) {
    BeginWithLoader();
    Ref<LoadingScreen> first = LoadingScreen::Instance;
    Ref<LoadingScreen> second;
    contents["other"] = [&second](Runtime& rt) { second = AddLoadingScreen(rt, true, "Copy"); };
    Tap(button->Object());
    while (runtime().IsLoadingScene())
        Step();
    Step();

    EXPECT_EQ(builds["other"], 1);
    EXPECT_FALSE(second);
    EXPECT_EQ(runtime().FindObject("Copy"), nullptr);
    EXPECT_TRUE(first);
    EXPECT_TRUE(LoadingScreen::Instance == first);
    EXPECT_EQ(runtime().FindAll<LoadingScreen>().size(), 1u);
    EXPECT_FALSE(OverlayShown());
}

// Without dontDestroy there is no duplicate test: the newest loading screen is the one in use.
TEST_F(LoadingScreenTest, WithoutDontDestroyTheNewestIsTheInstance) {
    Ref<LoadingScreen> first;
    Ref<LoadingScreen> second;
    Begin([&](Runtime& rt) {
        first = AddLoadingScreen(rt, true);
        second = AddLoadingScreen(rt, false, "Scene's own");
    });
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(LoadingScreen::Instance == second);
}

}  // namespace
}  // namespace silkline::testing

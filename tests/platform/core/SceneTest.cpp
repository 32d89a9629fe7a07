/*
 * Checks how a runtime swaps one scene for another through LoadSceneAsync: when the swap takes
 * place, which objects outlive it, how long it can be held back and what an unregistered name
 * does. The fixture registers scenes "a" and "b", whose builders attach probes that write to one
 * shared journal, so the callbacks of both scenes can be compared as a single ordered list.
 */
#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/Probe.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

class SceneTest : public PlatformTest {
protected:
    SceneTest() {
        runtime().RegisterScene("a", [this](Runtime& rt) {
            auto& keeper = rt.CreateObject("keeper");
            AddProbe(keeper, "keeper");
            rt.CreateObject("keeper child", &keeper);
            AddProbe(rt.CreateObject("local"), "local-a");
        });
        runtime().RegisterScene(
            "b", [this](Runtime& rt) { AddProbe(rt.CreateObject("local"), "local-b"); });
    }
    // The journal and name are set only after Add returns, yet "local-b.created" reaches the
    // journal under its name, so a probe's first callback must come later than this.
    void AddProbe(SceneObject& object, std::string name) {
        auto& probe = object.Add<Probe>();
        probe.journal = &journal;
        probe.name = std::move(name);
    }
    std::vector<std::string> journal;
};

TEST_F(SceneTest, AnAsynchronousLoadReplacesTheSceneAFewFramesLaterAndKeepsSurvivors) {
    runtime().LoadScene("a");
    runtime().FindObject("keeper child")->SurviveSceneLoads();  // marks its root
    Step();
    journal.clear();

    auto load = runtime().LoadSceneAsync("b");
    EXPECT_TRUE(runtime().IsLoadingScene());
    Step();
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(runtime().CurrentSceneName(), "a");
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(runtime().IsLoadingScene());
    EXPECT_EQ(runtime().CurrentSceneName(), "b");
    EXPECT_NE(runtime().FindObject("keeper"), nullptr);
    EXPECT_NE(runtime().FindObject("keeper child"), nullptr);
    // Scene "a" still runs in both steps, hence two pairs of frame entries; its local object is
    // torn down before anything of "b" is created. The keeper gets no disabled or destroyed entry
    // because marking its child marked the whole tree.
    EXPECT_THAT(journal, ElementsAre("keeper.frame", "local-a.frame", "keeper.frame",
                                     "local-a.frame", "local-a.disabled", "local-a.destroyed",
                                     "local-b.created", "local-b.created-end", "local-b.enabled"));
}

TEST_F(SceneTest, ALoadCanBeHeldForRealSecondsWhateverTheTimeScale) {
    runtime().LoadScene("a");
    runtime().SetSceneLoadDuration(1, 4.5);
    // With scaled time standing still, only real seconds can end the load: 4.4 is short of 4.5,
    // and the next 0.1 reaches it.
    runtime().SetTimeScale(0.0f);
    auto load = runtime().LoadSceneAsync("b");
    RunFor(4.4, 0.1);
    EXPECT_FALSE(load->IsDone());
    RunFor(0.1, 0.1);
    EXPECT_TRUE(load->IsDone());
}

TEST_F(SceneTest, LoadingAnUnknownSceneFailsWithALineAndChangesNothing) {
    runtime().LoadScene("a");
    auto load = runtime().LoadSceneAsync("nowhere");
    EXPECT_TRUE(load->Failed());
    EXPECT_FALSE(runtime().IsLoadingScene());
    EXPECT_TRUE(log.Contains("Scene 'nowhere' is not registered"));
    EXPECT_EQ(runtime().CurrentSceneName(), "a");
}

}  // namespace
}  // namespace silkline::testing

#include <gtest/gtest.h>

#include "platform/store/SqliteStore.h"
#include "scenes/demo/DemoScene.h"
#include "scenes/demo/FrameCounter.h"
#include "scenes/demo/RunCounter.h"
#include "scenes/demo/WaitingRoutine.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

class DemoSceneTest : public PlatformTest {
protected:
    // One run of the demo over the store file; returns the lines it reported.
    std::vector<std::string> RunDemo() {
        Restart();
        SettingsStore::Install(runtime(),
                               std::make_unique<SqliteStore>(directory.Path() / "settings.db"));
        std::vector<std::string> lines;
        RegisterDemoScene(runtime(), [&](const std::string& line) { lines.push_back(line); });
        runtime().LoadScene(kDemoScene);
        for (int frame = 0; frame < 1000 && !runtime().FindFirst<WaitingRoutine>()->IsDone();
             ++frame) {
            Step(0.05);
        }
        return lines;
    }

    TempDirectory directory;
};

TEST_F(DemoSceneTest, TheRunCountSurvivesARestartAndTheWaitsKeepTheirClocks) {
    auto first = RunDemo();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], "This is run number 1");
    // The first frame runs at full speed; one more second of game time at half speed takes two
    // seconds; then half a real second.
    EXPECT_EQ(first[1], "Scaled wait over at 1.05 s of game time, 2.05 s of real time");
    EXPECT_EQ(first[2], "Real wait over at 1.30 s of game time, 2.55 s of real time");
    EXPECT_GT(runtime().FindFirst<FrameCounter>()->Frames(), 50u);

    auto second = RunDemo();
    EXPECT_EQ(second[0], "This is run number 2");
}

}  // namespace
}  // namespace silkline::testing

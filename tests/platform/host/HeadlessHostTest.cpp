/*
 * Checks that HeadlessHost runs a requested number of frames of fixed length on a manual clock,
 * and that it ends a run early once a component asks to quit. RunFrames returns how many frames
 * really ran.
 */
#include "platform/host/HeadlessHost.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class QuitsAfter : public Component {
public:
    int frames = 0;
    int quitAt = 0;

protected:
    void OnFrame() override {
        if (++frames == quitAt) GetRuntime().Quit();
    }
};

class HeadlessHostTest : public PlatformTest {};

TEST_F(HeadlessHostTest, EveryFrameLastsExactlyTheFrameTimeOfTheManualClock) {
    // Installing a steady clock first proves that the host puts a manual one in its place; eight
    // frames of 0.25 then add up to 2.0 seconds.
    runtime().SetClock(std::make_unique<SteadyClock>());
    HeadlessHost host(runtime(), 0.25);
    ASSERT_NE(runtime().GetManualClock(), nullptr) << "a run on the host's own clock";
    EXPECT_EQ(host.RunFrames(8), 8u);
    EXPECT_EQ(runtime().FrameCount(), 8u);
    EXPECT_DOUBLE_EQ(runtime().UnscaledElapsed(), 2.0);
}

TEST_F(HeadlessHostTest, StopsOnceTheGameAsksToQuit) {
    auto& quitting = runtime().CreateObject("quits").Add<QuitsAfter>();
    quitting.quitAt = 3;
    HeadlessHost host(runtime());
    // The frame that asks to quit still counts, and the request lasts, so a second run does no
    // frames.
    EXPECT_EQ(host.RunFrames(10), 3u);
    EXPECT_EQ(host.RunFrames(10), 0u);
    EXPECT_EQ(quitting.frames, 3);
}

}  // namespace
}  // namespace silkline::testing

/*
 * Tests the basic life of a delayed call: it waits for scaled time, can be cancelled by its
 * operation, and goes away with its component. Each test schedules calls on a fresh component and
 * then runs frames.
 */
#include <gtest/gtest.h>

#include "tests/support/PlatformTest.h"

namespace silkline::testing {
namespace {

class Timed : public Component {
public:
    std::vector<std::string> calls;
    void Ring() { calls.push_back("ring at " + std::to_string(FrameTime::Elapsed())); }
    void Other() { calls.push_back("other"); }
};

class DelayedCallTest : public PlatformTest {
protected:
    Timed& timed = runtime().CreateObject("timed").Add<Timed>();
};

TEST_F(DelayedCallTest, ACallRunsOnceItsScaledDelayHasPassed) {
    timed.Invoke(&Timed::Ring, 1.0f);
    // Nine tenths of the delay pass, so the call must still be pending.
    RunFor(0.9, 0.1);
    EXPECT_TRUE(timed.IsInvoking(&Timed::Ring));
    EXPECT_TRUE(timed.calls.empty());
    runtime().SetTimeScale(0.0f);
    RunFor(5.0, 0.1);
    EXPECT_TRUE(timed.calls.empty()) << "scaled time stands still";
    runtime().SetTimeScale(1.0f);
    RunFor(0.1, 0.1);
    // Exactly one entry shows that the call ran, and that it ran once.
    ASSERT_EQ(timed.calls.size(), 1u);
    EXPECT_FALSE(timed.IsInvoking(&Timed::Ring));
}

TEST_F(DelayedCallTest, CancelIsKeyedByTheOperation) {
    timed.Invoke(&Timed::Ring, 0.5f);
    timed.Invoke(&Timed::Ring, 0.7f);
    timed.Invoke(&Timed::Other, 0.5f);
    // Both Ring calls go with this one cancel, though their delays differ.
    timed.CancelInvoke(&Timed::Ring);
    EXPECT_FALSE(timed.IsInvoking(&Timed::Ring));
    EXPECT_TRUE(timed.IsInvoking(&Timed::Other));
    RunFor(1.0, 0.1);
    EXPECT_EQ(timed.calls, std::vector<std::string>{"other"});
}

TEST_F(DelayedCallTest, ACallOfADestroyedComponentNeverRuns) {
    Ref<Timed> ref(timed);
    timed.Invoke(&Timed::Ring, 0.1f);
    runtime().Destroy(timed.Object());
    RunFor(1.0, 0.1);
    EXPECT_FALSE(ref);
    // Dropping the call must not log anything either.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace silkline::testing

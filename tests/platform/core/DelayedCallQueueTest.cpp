/*
 * Tests delayed calls that a component schedules on its own methods with Invoke. Each Timed method
 * writes to calls, so the tests can compare what ran and in which order as RunFor and Step move
 * time on. They cover scaled time, cancelling by method, ties, changes made from inside a running
 * call, and a component destroyed while a call is pending.
 */
#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class Timed : public Component {
public:
    std::vector<std::string> calls;
    void Ring() { calls.push_back("ring at " + std::to_string(FrameTime::Elapsed())); }
    void Other() { calls.push_back("other"); }
    // Changes the queue from inside a call that it runs.
    void First() {
        calls.push_back("first");
        CancelInvoke(&Timed::Cancelled);
        Invoke(&Timed::Again, 0.0f);
        // Tells whether the running call still counts as pending; the tests expect it to have left
        // the queue before it runs.
        calls.push_back(IsInvoking(&Timed::First) ? "first still pending" : "first taken");
    }
    void Cancelled() { calls.push_back("cancelled"); }
    void Tie() { calls.push_back("tie"); }
    void Late() { calls.push_back("late"); }
    void Again() { calls.push_back("again in frame " + std::to_string(FrameTime::FrameCount())); }
};

class DelayedCallQueueTest : public PlatformTest {
protected:
    Timed& timed = runtime().CreateObject("timed").Add<Timed>();
};

TEST_F(DelayedCallQueueTest, ACallRunsOnceItsScaledDelayHasPassed) {
    timed.Invoke(&Timed::Ring, 1.0f);
    RunFor(0.9, 0.1);
    EXPECT_TRUE(timed.IsInvoking(&Timed::Ring));
    EXPECT_TRUE(timed.calls.empty());
    runtime().SetTimeScale(0.0f);
    RunFor(5.0, 0.1);
    EXPECT_TRUE(timed.calls.empty()) << "scaled time stands still";
    runtime().SetTimeScale(1.0f);
    // Adds the last 0.1 s to the 0.9 s counted before the pause. The 5 s at scale zero added
    // nothing.
    RunFor(0.1, 0.1);
    ASSERT_EQ(timed.calls.size(), 1u);
    EXPECT_FALSE(timed.IsInvoking(&Timed::Ring));
}

TEST_F(DelayedCallQueueTest, CancelIsKeyedByTheOperation) {
    timed.Invoke(&Timed::Ring, 0.5f);
    timed.Invoke(&Timed::Ring, 0.7f);
    timed.Invoke(&Timed::Other, 0.5f);
    // Drops both pending Ring calls, not just the earliest.
    timed.CancelInvoke(&Timed::Ring);
    EXPECT_FALSE(timed.IsInvoking(&Timed::Ring));
    EXPECT_TRUE(timed.IsInvoking(&Timed::Other));
    RunFor(1.0, 0.1);
    EXPECT_EQ(timed.calls, std::vector<std::string>{"other"});
}

TEST_F(DelayedCallQueueTest, DueCallsRunEarliestFirstThenInTheOrderTheyWereScheduled) {
    timed.Invoke(&Timed::Late, 0.5f);
    timed.Invoke(&Timed::First, 0.25f);
    timed.Invoke(&Timed::Cancelled, 0.25f);
    timed.Invoke(&Timed::Tie, 0.25f);
    // First, Cancelled and Tie share 0.25 s and run in scheduling order, so First can still cancel
    // Cancelled. Late was scheduled first but is due at 0.5 s, so it comes last.
    Step(0.5);  // all four are due in this one frame
    EXPECT_THAT(timed.calls, ::testing::ElementsAre("first", "first taken", "tie", "late"))
        << "a call cancelled by an earlier one does not run";
    Step();
    EXPECT_THAT(timed.calls,
                ::testing::ElementsAre("first", "first taken", "tie", "late", "again in frame 2"))
        << "a call scheduled while calls run waits for the next frame, even when due at once";
}

TEST_F(DelayedCallQueueTest, ACallOfADestroyedComponentNeverRuns) {
    Ref<Timed> ref(timed);
    timed.Invoke(&Timed::Ring, 0.1f);
    runtime().Destroy(timed.Object());
    RunFor(1.0, 0.1);
    EXPECT_FALSE(ref);
    // The pending call is dropped quietly, without a log line.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace silkline::testing

/*
 * Checks how routines start, wait, resume and stop. A worker's routines note their progress in a
 * journal, often with the frame number, while the tests move time on by hand. StartRoutine runs a
 * routine up to its first wait at once, and after that the frames resume it when its wait is over.
 * The tests also cover what ends a routine early: a stop by handle or name, a hidden or destroyed
 * object, or a condition that throws.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/platform/AllocationCounter.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

class Worker : public Component {
public:
    std::vector<std::string>* journal = nullptr;

    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            journal->push_back("frame " + std::to_string(FrameTime::FrameCount()));
            // With a count of 2 the notes are "frame 0" at the start and "frame 1" in the first
            // frame. The second frame leaves the loop and notes "done".
            co_await NextFrame{};
        }
        journal->push_back("done");
    }
    Routine Scaled(float seconds) {
        co_await WaitSeconds{seconds};
        journal->push_back("scaled at " + std::to_string(FrameTime::FrameCount()));
    }
    Routine Real(float seconds) {
        co_await WaitRealSeconds{seconds};
        journal->push_back("real at " + std::to_string(FrameTime::FrameCount()));
    }
    // The label is taken by value so that it lives in the routine itself. A reference to a
    // caller's temporary would dangle after the first wait.
    Routine Forever(std::string label) {
        for (;;) {
            journal->push_back(label);
            co_await NextFrame{};
        }
    }
    Routine DestroyOwnObject() {
        journal->push_back("before");
        co_await NextFrame{};
        // Destroys the object whose component this routine belongs to. The code up to the next
        // wait still runs, and there the routine ends for good.
        GetRuntime().DestroyNow(Object());
        journal->push_back("after destroy, still running until the next wait");
        co_await NextFrame{};
        journal->push_back("never");
    }
    // Waits on a condition wider than the small-object room of std::function, as real ones
    // often are.
    Routine CountUntil(int* resumes, const bool* open, const int* step, const double* scale) {
        for (;;) {
            // The condition copies four pointers, so what they point to must stay alive for as
            // long as frames run. A condition that already holds still waits for the next frame,
            // otherwise this loop would never give control back.
            co_await WaitUntil(
                [resumes, open, step, scale] { return *open && *step * *scale > 0; });
            ++*resumes;
        }
    }
    Routine UntilBroken() {
        Ref<SceneObject> missing;
        // The reference is empty, so asking the condition throws instead of giving an answer.
        co_await WaitUntil([missing] { return missing->IsShown(); });
        journal->push_back("never");
    }
    Routine ScaledFor(double seconds) {
        co_await WaitSeconds(seconds);
        Done();
    }
    Routine RealFor(double seconds) {
        co_await WaitRealSeconds(seconds);
        Done();
    }
    void Done() { doneAt = FrameTime::UnscaledElapsed(); }
    // Negative means not done yet. Elapsed time doesn't go below zero, so no real finish can be
    // mistaken for it.
    double doneAt = -1.0;

    Routine Load(std::string scene) {
        auto load = GetRuntime().LoadSceneAsync(scene);
        co_await WaitForLoad{load};
        journal->push_back("loaded at " + std::to_string(FrameTime::FrameCount()));
    }
};

class RoutineSchedulerTest : public PlatformTest {
protected:
    Worker& MakeWorker(const char* name = "worker") {
        auto& worker = runtime().CreateObject(name).Add<Worker>();
        worker.journal = &journal;
        return worker;
    }
    std::vector<std::string> journal;
};

TEST_F(RoutineSchedulerTest, StartingRunsToTheFirstWaitAndEachFrameResumesOnce) {
    auto& worker = MakeWorker();
    worker.StartRoutine(worker.Frames(2));
    // Noted before any Step, which shows that starting doesn't wait for a frame.
    EXPECT_THAT(journal, ElementsAre("frame 0"));
    Step();
    Step();
    EXPECT_THAT(journal, ElementsAre("frame 0", "frame 1", "done"));
    EXPECT_EQ(runtime().Routines().Count(), 0u);
}

TEST_F(RoutineSchedulerTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsDoNot) {
    auto& worker = MakeWorker();
    runtime().SetTimeScale(0.0f);
    worker.StartRoutine(worker.Scaled(1.0f));
    worker.StartRoutine(worker.Real(1.0f));
    // Twenty frames pass. The real wait ends at frame 10, after 10 times 0.1 s, while the scaled
    // one hasn't moved. At double speed its one second then takes 0.5 s, or five more frames,
    // hence frame 25.
    RunFor(2.0, 0.1);
    EXPECT_THAT(journal, ElementsAre("real at 10"));
    runtime().SetTimeScale(2.0f);
    RunFor(0.5, 0.1);
    EXPECT_THAT(journal, ElementsAre("real at 10", "scaled at 25"));
}

struct TenthWait {
    const char* name;
    std::function<void(Worker&)> start;
};

// Every kind of wait for 0.1 s, at 60 frames a second, ends in the frame nearest to 0.1 s: the
// tenth stays a tenth on its way to the deadline (a float's 0.1 is a little more, and would
// cost a whole frame more).
TEST_F(RoutineSchedulerTest, WaitsOfATenthAt60FramesASecondEndWithinHalfAFrameOfIt) {
    constexpr double kWait = 0.1;
    constexpr double kFrame60 = 1.0 / 60.0;
    const TenthWait cases[] = {
        {"scaled seconds", [](Worker& w) { w.StartRoutine(w.ScaledFor(kWait)); }},
        {"real seconds", [](Worker& w) { w.StartRoutine(w.RealFor(kWait)); }},
        {"delayed call", [](Worker& w) { w.Invoke(&Worker::Done, kWait); }},
        {"timed destroy",
         [](Worker& w) {
             // A timed destroy has no callback of its own, so this component reports the moment
             // through its OnDestroyed.
             struct Goodbye : Component {
                 Worker* worker = nullptr;
                 void OnDestroyed() override { worker->Done(); }
             };
             SceneObject& doomed = w.GetRuntime().CreateObject("doomed");
             doomed.Add<Goodbye>().worker = &w;
             w.GetRuntime().Destroy(doomed, kWait);
         }},
    };
    for (const TenthWait& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Worker& worker = MakeWorker();
        for (int i = 0; i < 7; ++i)  // anywhere in the clock's run, not only at 0
            Step(kFrame60);
        const double start = FrameTime::UnscaledElapsed();
        c.start(worker);
        // The limit of one second keeps a wait that never ends from hanging the test. doneAt then
        // stays at -1 and the check below fails.
        while (worker.doneAt < 0.0 && FrameTime::UnscaledElapsed() - start < 1.0)
            Step(kFrame60);
        // Six frames make 0.1 s and seven about 0.117 s. Half a frame is about 0.008 s, so ending
        // one frame late is already too much.
        EXPECT_NEAR(worker.doneAt - start, kWait, kFrame60 / 2.0);
    }
}

TEST_F(RoutineSchedulerTest, RoutinesStopByHandleByNameAndWithTheirObject) {
    auto& worker = MakeWorker();
    auto byHandle = worker.StartRoutine(worker.Forever("handle"));
    worker.StartRoutine("named", worker.Forever("named"));
    worker.StartRoutine("named", worker.Forever("named too"));
    worker.StartRoutine(worker.Forever("kept"));
    journal.clear();

    worker.StopRoutine(byHandle);
    // Stops both routines that share the name, not just the first or the latest.
    worker.StopRoutine("named");
    EXPECT_FALSE(worker.IsRoutineRunning(byHandle));
    Step();
    EXPECT_THAT(journal, ElementsAre("kept"));

    journal.clear();
    worker.Object().Hide();
    Step();
    worker.Object().Show();
    Step();
    EXPECT_TRUE(journal.empty()) << "hiding the object stopped its routines for good";
    EXPECT_EQ(runtime().Routines().Count(), 0u);
}

TEST_F(RoutineSchedulerTest, AHiddenObjectCannotStartARoutine) {
    auto& worker = MakeWorker("sleeper");
    worker.Object().Hide();
    // The returned handle is empty and the body doesn't run at all: Forever would otherwise have
    // noted its label before its first wait.
    EXPECT_FALSE(worker.StartRoutine(worker.Forever("x")));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains("Routine couldn't be started: its object 'sleeper' is hidden"));
}

TEST_F(RoutineSchedulerTest, ARoutineThatDestroysItsObjectStopsAtItsNextWait) {
    auto& worker = MakeWorker();
    worker.StartRoutine(worker.DestroyOwnObject());
    Step();
    // The first Step resumes the routine and destroys the object. This second one would bring the
    // "never" entry if the routine were still waiting.
    Step();
    EXPECT_THAT(journal, ElementsAre("before", "after destroy, still running until the next wait"));
    EXPECT_EQ(runtime().Routines().Count(), 0u);
}

TEST_F(RoutineSchedulerTest, AMemberRoutineRunningOnAnotherObjectStopsWhenItsOwnComponentGoes) {
    auto& host = MakeWorker("host");
    auto& other = MakeWorker("other");
    // The routine belongs to host's object but is a member of `other`.
    host.StartRoutine(other.Forever("other's member"));
    journal.clear();
    // Forever reads its journal through the component that goes here. Resuming it would use a
    // destroyed object, so it has to end even though its host lives on.
    runtime().DestroyNow(other.Object());
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineSchedulerTest, AWaitForASceneLoadResumesInTheFrameAfterTheSceneWasReplaced) {
    runtime().RegisterScene("next", [](Runtime&) {});
    auto& worker = MakeWorker();
    // Replacing the scene would otherwise destroy the worker, and its waiting routine with it.
    worker.Object().SurviveSceneLoads();
    runtime().SetSceneLoadDuration(3, 0.0);
    worker.StartRoutine(worker.Load("next"));
    EXPECT_TRUE(runtime().IsLoadingScene());
    Step();
    Step();
    EXPECT_TRUE(runtime().IsLoadingScene());
    Step();  // frame 3: the scene is replaced at its end
    EXPECT_FALSE(runtime().IsLoadingScene());
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_THAT(journal, ElementsAre("loaded at 4"));
}

TEST_F(RoutineSchedulerTest, AWaitUntilResumesWhenItsConditionHoldsAndAllocatesNothingPerWait) {
    auto& worker = MakeWorker();
    int resumes = 0;
    bool open = false;
    const int step = 1;
    const double scale = 1.0;
    worker.StartRoutine(worker.CountUntil(&resumes, &open, &step, &scale));
    RunFor(0.5);
    EXPECT_EQ(resumes, 0);
    // The other two values multiply to 1, so this flag alone decides whether the condition holds.
    open = true;
    RunFor(0.1);  // warm up: the frame's own lists reach their steady size

    const int before = resumes;
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i)
        Step();
    // One resume for each frame, even though the condition holds all the time.
    EXPECT_EQ(resumes - before, 100);
    EXPECT_EQ(counter.Count(), 0u) << "each wait keeps its condition where it is";
}

TEST_F(RoutineSchedulerTest, AConditionThatThrowsEndsItsRoutineWithALineAndTheFrameGoesOn) {
    auto& worker = MakeWorker();
    worker.StartRoutine("broken", worker.UntilBroken());
    worker.StartRoutine(worker.Forever("still here"));
    // Drops the note made on starting, so the two entries below come from the two frames.
    journal.clear();
    Step();
    Step();
    EXPECT_THAT(journal, ElementsAre("still here", "still here"));
    // The broken routine is gone after its first failure. With two frames run and a single error
    // logged, its condition wasn't asked again.
    EXPECT_EQ(runtime().Routines().Count(), 1u);
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Routine 'broken' failed: Missing reference"), std::string::npos)
        << errors[0];
}

}  // namespace
}  // namespace silkline::testing

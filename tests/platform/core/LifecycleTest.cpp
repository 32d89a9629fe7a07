/*
 * Pins the order in which components are created, enabled, started, run, disabled and destroyed.
 * Probes and small local components write each call into one journal, and the tests compare it
 * entry by entry after a Step or after a call that acts at once. Creation, showing, hiding and
 * DestroyNow take effect inside the call, while Destroy, scene loads in the background and
 * starting wait for their place in the frame. The last tests let components throw and check that
 * the error is logged and the other objects carry on.
 */
#include <gtest/gtest.h>

#include "tests/support/platform/ProbeTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

class LifecycleTest : public ProbeTest {};

// Marks each step of the frame in the journal, so the test below pins their order.
class StepMarker : public Component {
public:
    Journal* journal = nullptr;
    // Keeps the journal to one "physics" entry for this component, since a single frame may hold
    // several physics steps.
    bool physicsSeen = false;

    void Delayed() { journal->push_back("delayed"); }
    Routine AfterFrame() {
        co_await NextFrame{};
        journal->push_back("routine");
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame{};
        journal->push_back("end-of-frame");
    }

protected:
    void OnStarted() override { journal->push_back("start"); }
    void OnPhysicsStep() override {
        if (!physicsSeen) journal->push_back("physics");
        physicsSeen = true;
    }
    void OnClick() override { journal->push_back("input"); }
    // Without this the tap would not reach OnClick, and the "input" entry would be missing.
    bool CatchesTouches() const override { return true; }
    void OnFrame() override { journal->push_back("frame"); }
    void OnDisabled() override { journal->push_back("marker.disabled"); }
    void OnDestroyed() override { journal->push_back("marker.destroyed"); }
};

TEST_F(LifecycleTest, OneFrameRunsItsStepsInOrder) {
    runtime().RegisterScene("first", [&](Runtime& rt) {
        rt.CreateObject("marker").Add<StepMarker>().journal = &journal;
        AddProbe(rt.CreateObject("victim"), "victim").notePhysics = true;
    });
    runtime().RegisterScene(
        "second", [&](Runtime& rt) { AddProbe(rt.CreateObject("newcomer"), "newcomer"); });
    runtime().LoadScene("first");
    // Loading has already created and enabled both objects, so those entries are dropped and the
    // list below holds nothing but the frame.
    journal.clear();

    auto& marker = *runtime().FindFirst<StepMarker>();
    // A delay of zero still doesn't run the call here: it waits for the next frame and comes after
    // the frame calls.
    marker.Invoke(&StepMarker::Delayed, 0.0f);
    marker.StartRoutine(marker.AfterFrame());
    marker.StartRoutine(marker.AtEndOfFrame());
    runtime().SetDrawStep([&] { journal.push_back("draw"); });
    runtime().Tap(marker.Object());
    runtime().Destroy(*runtime().FindObject("victim"));
    // With a duration of one frame and no extra time, the load begun below finishes at the end of
    // the very next Step.
    runtime().SetSceneLoadDuration(1, 0.0);
    runtime().LoadSceneAsync("second");

    // One whole physics step of time makes sure that the physics calls take part in this first
    // frame.
    Step(FrameTime::kPhysicsStep);

    // The end of the frame has an order of its own: the object marked with Destroy goes first,
    // then the rest of the old scene, and then the new scene is built. The newcomer is enabled but
    // not started, which is left to the next frame.
    EXPECT_THAT(journal, ElementsAre("start", "victim.started", "physics", "victim.physics",
                                     "input", "frame", "victim.frame", "delayed", "routine", "draw",
                                     "end-of-frame", "victim.disabled", "victim.destroyed",
                                     "marker.disabled", "marker.destroyed", "newcomer.created",
                                     "newcomer.created-end", "newcomer.enabled"));
}

TEST_F(LifecycleTest, SceneObjectsAreCreatedInBuilderOrderAndStartBeforeTheirFirstFrame) {
    runtime().RegisterScene("s", [&](Runtime& rt) {
        auto& a = rt.CreateObject("a");
        AddProbe(a, "a1").notePhysics = true;
        AddProbe(a, "a2").notePhysics = true;
        AddProbe(rt.CreateObject("b"), "b").notePhysics = true;
        EXPECT_TRUE(journal.empty()) << "creation waits until the builder is done";
    });
    // Once the builder returns, components are taken one at a time: a1 is created and enabled
    // before a2 is created. A component's OnCreated therefore can't count on later ones having
    // been created.
    runtime().LoadScene("s");
    EXPECT_THAT(journal, ElementsAre("a1.created", "a1.created-end", "a1.enabled", "a2.created",
                                     "a2.created-end", "a2.enabled", "b.created", "b.created-end",
                                     "b.enabled"));
    journal.clear();
    // One step of 0.01 s is too short for physics, so no physics entry appears. The second brings
    // the total to 0.02 s, which is enough, and physics then comes before the frame calls.
    Step(0.01);
    EXPECT_THAT(journal, ElementsAre("a1.started", "a2.started", "b.started", "a1.frame",
                                     "a2.frame", "b.frame"));
    journal.clear();
    Step(0.01);
    EXPECT_THAT(journal, ElementsAre("a1.physics", "a2.physics", "b.physics", "a1.frame",
                                     "a2.frame", "b.frame"));
}

TEST_F(LifecycleTest, ComponentOfAHiddenObjectWaitsForActivation) {
    auto& object = runtime().CreateObject("hidden");
    object.Hide();
    AddProbe(object, "p");
    Step();
    EXPECT_TRUE(journal.empty());

    // Creation happens inside Show itself, while the start still waits for the next frame.
    object.Show();
    EXPECT_THAT(journal, ElementsAre("p.created", "p.created-end", "p.enabled"));
    journal.clear();
    Step(0.01);
    EXPECT_THAT(journal, ElementsAre("p.started", "p.frame"));
}

TEST_F(LifecycleTest, HidingItsObjectDuringCreationFinishesCreationButDefersTheRest) {
    runtime().RegisterScene("s", [&](Runtime& rt) {
        auto& object = rt.CreateObject("self-hiding");
        // The probe hides its own object from within its creation call. That call runs to its end,
        // but neither its enabling nor the creation of the second component follows.
        AddProbe(object, "first").hideSelfOnCreate = true;
        AddProbe(object, "second");
    });
    runtime().LoadScene("s");
    EXPECT_THAT(journal, ElementsAre("first.created", "first.created-end"));
    Step(0.01);
    EXPECT_THAT(journal, ElementsAre("first.created", "first.created-end"));
    journal.clear();

    // Work resumes where it stopped: the first component is enabled without being created again,
    // and the second goes through its whole creation.
    runtime().FindObject("self-hiding")->Show();
    EXPECT_THAT(journal, ElementsAre("first.enabled", "second.created", "second.created-end",
                                     "second.enabled"));
    journal.clear();
    Step(0.005);
    EXPECT_THAT(journal,
                ElementsAre("first.started", "second.started", "first.frame", "second.frame"));
}

TEST_F(LifecycleTest, EnableAndDisableFollowTheHierarchy) {
    auto& parent = runtime().CreateObject("parent");
    auto& child = runtime().CreateObject("child", &parent);
    AddProbe(parent, "parent");
    auto& childProbe = AddProbe(child, "child");
    journal.clear();

    parent.Hide();
    EXPECT_FALSE(child.IsShown());
    EXPECT_TRUE(child.IsShownSelf());
    // The child goes first on the way down. It counts as not shown because of its parent, although
    // its own switch is still on, which is the difference between IsShown and IsShownSelf.
    EXPECT_THAT(journal, ElementsAre("child.disabled", "parent.disabled"));
    journal.clear();

    // The child is already off through its parent, so this adds no entry. It does change its own
    // switch, which is why showing the parent then leaves the child off.
    child.Hide();
    parent.Show();
    EXPECT_THAT(journal, ElementsAre("parent.enabled"));
    journal.clear();
    child.Show();
    EXPECT_THAT(journal, ElementsAre("child.enabled"));
    journal.clear();

    // A component switched off on its own stays off whatever its object does.
    childProbe.SetEnabled(false);
    parent.Hide();
    parent.Show();
    EXPECT_THAT(journal, ElementsAre("child.disabled", "parent.disabled", "parent.enabled"));
    journal.clear();
    // The child's probe was disabled before its first frame, so it is not even started, although
    // its object is shown.
    Step();
    EXPECT_THAT(journal, ElementsAre("parent.started", "parent.frame"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDisablesBeforeDestroying) {
    auto& parent = runtime().CreateObject("parent");
    auto& child = runtime().CreateObject("child", &parent);
    AddProbe(parent, "parent");
    AddProbe(child, "child");
    Ref<SceneObject> parentRef(parent), childRef(child);
    Step();
    journal.clear();

    runtime().Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    Step();
    // Both objects get their last frame. The whole tree is disabled before any of it is destroyed,
    // children ahead of parents in both passes, so a component being destroyed finds none of the
    // tree still enabled.
    EXPECT_THAT(journal, ElementsAre("parent.frame", "child.frame", "child.disabled",
                                     "parent.disabled", "child.destroyed", "parent.destroyed"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTimeAndDestroyNowActsAtOnce) {
    Ref<SceneObject> delayed(runtime().CreateObject("delayed"));
    Ref<SceneObject> now(runtime().CreateObject("now"));
    AddProbe(*now, "now");
    runtime().SetTimeScale(0.5f);
    runtime().Destroy(*delayed, 1.0f);
    // At half speed a delay of 1.0 needs 2.0 s of real time. After 1.9 s just 0.95 has passed, and
    // the further 0.2 s brings it to 1.05.
    RunFor(1.9, 0.1);
    EXPECT_TRUE(delayed);
    RunFor(0.2, 0.1);
    EXPECT_FALSE(delayed);

    journal.clear();
    runtime().DestroyNow(*now);
    EXPECT_FALSE(now);
    EXPECT_THAT(journal, ElementsAre("now.disabled", "now.destroyed"));
}

// Keeps a routine and a delayed call going, so that a test can see both stop.
class Busy : public Component {
public:
    Journal* journal = nullptr;

    void Ring() { journal->push_back("ring"); }
    Routine Tick() {
        // The loop has no exit of its own, so the routine ends only when something outside stops
        // it.
        for (;;) {
            co_await NextFrame{};
            journal->push_back("tick");
        }
    }

protected:
    void OnStarted() override {
        // Due 0.05 s after the start, which is later than the frame that removes the component. A
        // "ring" in the journal would mean that the call outlived its owner.
        Invoke(&Busy::Ring, 0.05f);
        StartRoutine(Tick());
    }
    void OnDisabled() override { journal->push_back("busy.disabled"); }
    void OnDestroyed() override { journal->push_back("busy.destroyed"); }
};

TEST_F(LifecycleTest, AComponentDestroyedOnItsOwnLeavesItsObjectAtTheEndOfTheFrame) {
    auto& object = runtime().CreateObject("shared");
    auto& busy = object.Add<Busy>();
    busy.journal = &journal;
    auto& stays = AddProbe(object, "stays");
    Ref<Busy> busyRef(busy);
    Step();
    journal.clear();

    runtime().Destroy(busy);
    runtime().Destroy(busy);  // asking twice destroys once
    EXPECT_TRUE(busyRef) << "still there until the end of the frame";
    // Until the frame ends the component is still attached and can be found, so other code may go
    // on using it in the meantime.
    EXPECT_EQ(object.Find<Busy>(), &busy);
    Step();
    EXPECT_THAT(journal, ElementsAre("stays.frame", "tick", "busy.disabled", "busy.destroyed"));
    EXPECT_FALSE(busyRef);
    EXPECT_EQ(object.Find<Busy>(), nullptr);
    EXPECT_EQ(object.ComponentCount(), 1u);

    journal.clear();
    // Four steps of 0.05 s run well past the moment the delayed call was due, so its absence means
    // it was cancelled and not merely late.
    RunFor(0.2, 0.05);
    EXPECT_THAT(journal, ElementsAre("stays.frame", "stays.frame", "stays.frame", "stays.frame"))
        << "its routine and its delayed call stopped with it; its neighbour runs on";
    EXPECT_EQ(runtime().Routines().Count(), 0u);
    EXPECT_EQ(object.Find<Probe>(), &stays);

    journal.clear();
    runtime().DestroyNow(object);
    EXPECT_THAT(journal, ElementsAre("stays.disabled", "stays.destroyed"))
        << "a component already gone is not destroyed again with its object";
}

TEST_F(LifecycleTest, AComponentCanBeDestroyedAtOnceOrAfterScaledTime) {
    auto& object = runtime().CreateObject("o");
    Ref<Probe> now(AddProbe(object, "now"));
    Ref<Probe> later(AddProbe(object, "later"));
    Ref<Probe> withObject(AddProbe(object, "with-object"));
    Step();
    journal.clear();

    runtime().DestroyNow(*now);
    EXPECT_FALSE(now);
    EXPECT_THAT(journal, ElementsAre("now.disabled", "now.destroyed"));

    journal.clear();
    runtime().SetTimeScale(0.5f);
    // At half speed, 0.125 of scaled time takes 0.25 s, which is two steps of 0.125 s. These
    // values are exact in binary, so rounding can't move the deadline by a frame.
    runtime().Destroy(*later, 0.125f);
    runtime().Destroy(*withObject, 1.0f);
    Step(0.125);
    EXPECT_TRUE(later) << "half of its delay in scaled time so far";
    Step(0.125);
    EXPECT_FALSE(later);
    EXPECT_THAT(journal, ElementsAre("later.frame", "with-object.frame", "later.frame",
                                     "with-object.frame", "later.disabled", "later.destroyed"));

    journal.clear();
    runtime().Destroy(object);  // the object goes first, taking the timed component with it
    // At half speed 3.0 s gives 1.5 of scaled time, past the deadline of 1.0 set for the
    // component. That timed destroy must find its target gone and pass without a second entry or a
    // log line.
    RunFor(3.0, 0.1);
    EXPECT_FALSE(withObject);
    EXPECT_THAT(journal,
                ElementsAre("with-object.frame", "with-object.disabled", "with-object.destroyed"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LifecycleTest, AComponentOfAHiddenObjectIsDestroyedWithoutBeingDisabledAgain) {
    auto& object = runtime().CreateObject("o");
    Ref<Probe> probe(AddProbe(object, "p"));
    // Hiding has already disabled the probe, so destroying it must not report that a second time.
    // Disabled and enabled calls stay in pairs.
    object.Hide();
    journal.clear();
    runtime().DestroyNow(*probe);
    EXPECT_THAT(journal, ElementsAre("p.destroyed"));
    object.Show();
    Step();
    EXPECT_THAT(journal, ElementsAre("p.destroyed"));
}

TEST_F(LifecycleTest, QuitReachesEveryComponent) {
    AddProbe(runtime().CreateObject("a"), "a");
    journal.clear();
    runtime().Quit();
    EXPECT_THAT(journal, ElementsAre("a.quit"));
    EXPECT_TRUE(runtime().IsQuitRequested());
}

class Failing : public Component {
protected:
    void OnFrame() override {
        // Using an empty reference throws, which gives the frame an ordinary exception with a
        // message to log.
        Ref<SceneObject> missing;
        missing->Show();
    }
};

TEST_F(LifecycleTest, AFailingCallIsLoggedAndTheFrameGoesOn) {
    runtime().CreateObject("broken").Add<Failing>();
    // Created after the broken object, so its entries show that the frame went on past the
    // failure.
    AddProbe(runtime().CreateObject("fine"), "fine");
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("fine.started", "fine.frame"));
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OnFrame of silkline::testing::(anonymous namespace)::Failing on "
                             "'broken' failed: Missing reference"),
              std::string::npos)
        << errors[0];
}

// Throws something that is not a std::exception from the one call it is told; static, so that
// it is told before OnCreated runs.
class ThrowsAnything : public Component {
public:
    static inline std::string call;

protected:
    bool CatchesTouches() const override { return true; }
    void OnCreated() override { ThrowIf("OnCreated"); }
    void OnStarted() override { ThrowIf("OnStarted"); }
    void OnFrame() override { ThrowIf("OnFrame"); }
    void OnPhysicsStep() override { ThrowIf("OnPhysicsStep"); }
    void OnClick() override { ThrowIf("OnClick"); }

private:
    void ThrowIf(const char* name) {
        // An int carries no text, which is why the log is expected to say "unknown error". The
        // comparison is by content, because one side is a std::string.
        if (call == name) throw 42;
    }
};

class NonStandardExceptionTest : public LifecycleTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(NonStandardExceptionTest, IsLoggedWithTheComponentAndTheFrameGoesOn) {
    // Must come before Add, since the object is shown and its component is created right there.
    // The value is static and outlasts a test, so each run sets it anew.
    ThrowsAnything::call = GetParam();
    SceneObject& broken = runtime().CreateObject("broken");
    broken.Add<ThrowsAnything>();
    AddProbe(runtime().CreateObject("fine"), "fine");
    runtime().Tap(broken);
    journal.clear();
    // Two steps make 0.1 s, enough for a physics step, so the OnPhysicsStep case gets its chance
    // to throw. The tap made above arrives here as well, for the OnClick case.
    Step(0.05);
    Step(0.05);
    EXPECT_THAT(journal, ElementsAre("fine.started", "fine.frame", "fine.frame"));
    auto errors = log.Texts(LogLevel::Error);
    // At least one error and not exactly one, because a call such as OnFrame may come, and throw,
    // more than once in two frames.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(std::string(GetParam()) + " of silkline::testing::(anonymous "
                                                       "namespace)::ThrowsAnything on 'broken' "
                                                       "failed: unknown error"),
              std::string::npos)
        << errors[0];
}

// The names do double duty: ThrowIf compares them with its own, and the test looks for them in the
// log line. A misspelt one would throw nothing and fail on the empty log.
INSTANTIATE_TEST_SUITE_P(EveryCall, NonStandardExceptionTest,
                         ::testing::Values("OnCreated", "OnStarted", "OnFrame", "OnPhysicsStep",
                                           "OnClick"));

}  // namespace
}  // namespace silkline::testing

#include "platform/core/StepList.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/core/TypeName.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// Two classes with both steps, to interleave; each notes its steps and runs what a test gives
// it in its next frame step, to change the list in the middle of a walk.
class Walker : public Component {
public:
    Journal* journal = nullptr;
    std::string name;
    std::function<void()> next;

protected:
    void OnFrame() override {
        journal->push_back(name);
        if (auto act = std::exchange(next, nullptr)) act();
    }
    void OnPhysicsStep() override { journal->push_back(name + ".physics"); }
};
class OtherWalker : public Walker {};

// Classes the walk cannot call by name: a final one, and one whose step is private.
class Sealed final : public Component {
public:
    Journal* journal = nullptr;

protected:
    void OnFrame() override { journal->push_back("sealed"); }
};
class SealedWithoutSteps final : public Component {};
class PrivateStep : public Component {
public:
    Journal* journal = nullptr;

private:
    void OnFrame() override { journal->push_back("private"); }
};
class Idle : public Component {};

class StepListTest : public PlatformTest {
protected:
    template <class T>
    T& Add(std::string name) {
        auto& component = runtime().CreateObject(name).Add<T>();
        component.journal = &journal;
        if constexpr (std::is_base_of_v<Walker, T>) component.name = std::move(name);
        return component;
    }

    Journal journal;
};

TEST_F(StepListTest, ClassesTakeTurnsInCreationOrderAndClassesWithoutAStepAreNeverWalked) {
    Add<Walker>("a1");
    Add<OtherWalker>("b1");
    runtime().CreateObject("idle").Add<Idle>();
    Add<Walker>("a2");
    Add<OtherWalker>("b2");
    Add<OtherWalker>("b3");
    Step(FrameTime::kPhysicsStep);  // one physics step
    EXPECT_THAT(journal, ElementsAre("a1.physics", "b1.physics", "a2.physics", "b2.physics",
                                     "b3.physics", "a1", "b1", "a2", "b2", "b3"));
    EXPECT_EQ(runtime().FrameStepCount(), 5u);
    EXPECT_EQ(runtime().PhysicsStepCount(), 5u);
}

TEST_F(StepListTest, ChangesInTheMiddleOfAWalkActAsInAPlainLoop) {
    runtime().SetTimeScale(0.0f);  // frame steps only
    auto& first = Add<Walker>("first");
    auto& victim = Add<OtherWalker>("victim");
    auto& revived = Add<Walker>("revived");
    auto& doomed = Add<OtherWalker>("doomed");
    auto& last = Add<Walker>("last");
    Step();
    revived.SetEnabled(false);
    Step();  // `revived` has left the list by now
    ASSERT_EQ(runtime().FrameStepCount(), 4u);
    journal.clear();

    // Later in creation order than the one running: switched off, it is skipped; switched back
    // on, it runs; destroyed, it is not called.
    first.next = [&] {
        victim.SetEnabled(false);
        revived.SetEnabled(true);
        runtime().DestroyNow(doomed.Object());
    };
    Step();
    EXPECT_THAT(journal, ElementsAre("first", "revived", "last"));
    journal.clear();

    // Earlier in creation order: switched off after it ran, and on again in a later walk, it
    // runs from the frame after.
    last.next = [&] { first.SetEnabled(false); };
    Step();
    EXPECT_THAT(journal, ElementsAre("first", "revived", "last"));
    journal.clear();
    last.next = [&] { first.SetEnabled(true); };
    Step();
    EXPECT_THAT(journal, ElementsAre("revived", "last"));
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("first", "revived", "last"));
    EXPECT_EQ(runtime().FrameStepCount(), 3u);
}

TEST_F(StepListTest, AComponentMadeDuringTheWalkStartsInTheNextFrame) {
    runtime().SetTimeScale(0.0f);
    auto& first = Add<Walker>("first");
    Add<OtherWalker>("second");
    first.next = [&] {
        auto& late = runtime().CreateObject("late").Add<Walker>();
        late.journal = &journal;
        late.name = "late";
    };
    Step();
    Step();
    EXPECT_THAT(journal, ElementsAre("first", "second", "first", "second", "late"));
}

TEST_F(StepListTest, ClassesTheWalkCannotCallByNameStillRun) {
    auto& sealed = runtime().CreateObject("sealed").Add<Sealed>();
    sealed.journal = &journal;
    auto& hidden = runtime().CreateObject("private").Add<PrivateStep>();
    hidden.journal = &journal;
    runtime().CreateObject("no steps").Add<SealedWithoutSteps>();
    Step();
    EXPECT_THAT(journal, ElementsAre("sealed", "private"));
    Step();
    EXPECT_EQ(runtime().FrameStepCount(), 2u)
        << "the final class without steps left after its first, empty step";

    auto copy = runtime().Copy(sealed.Object());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->Find<Sealed>(), nullptr);
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("sealed", "private", "sealed"));
}

TEST_F(StepListTest, AComponentIsSeenAsItsOwnClass) {
    auto& walker = Add<OtherWalker>("w");
    Component& base = walker;
    EXPECT_EQ(dynamic_cast<Walker*>(&base), &walker);
    EXPECT_EQ(walker.Object().Find<Walker>(), &walker);
    EXPECT_EQ(base.TypeName(), TypeNameOf<OtherWalker>());
    EXPECT_EQ(DemangleTypeName(typeid(base).name()), TypeNameOf<OtherWalker>())
        << "log lines that name a component by its dynamic type read its class";
}

// Loads a scene at once from its own frame step or click, as a careless button would.
class SceneSwitch : public Component {
public:
    std::string scene;
    int* steps = nullptr;

protected:
    void OnFrame() override {
        ++*steps;
        GetRuntime().LoadScene(scene);
    }
};

TEST_F(StepListTest, ASceneLoadedAtOnceFromAStepReplacesTheSceneSafely) {
    int steps = 0;
    runtime().RegisterScene("one", [&](Runtime& rt) {
        for (int i = 0; i < 3; ++i) {
            auto& button = rt.CreateObject("switch").Add<SceneSwitch>();
            button.scene = "two";
            button.steps = &steps;
        }
    });
    runtime().RegisterScene("two", [](Runtime& rt) { rt.CreateObject("calm"); });
    runtime().LoadScene("one");
    Step();
    EXPECT_EQ(steps, 1) << "the others went with the first one's scene";
    EXPECT_EQ(runtime().CurrentSceneName(), "two");
    EXPECT_NE(runtime().FindObject("calm"), nullptr);
    EXPECT_EQ(runtime().FindObject("switch"), nullptr);
    Step();
    EXPECT_EQ(runtime().ObjectCount(), 1u);
}

}  // namespace
}  // namespace silkline::testing

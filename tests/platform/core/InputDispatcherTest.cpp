/*
 * Checks when pointer events, touches and posted tasks arrive: nothing on the call itself, all of
 * it in the next Step. The two components write what reaches them into a shared journal, which the
 * tests clear before the part they judge. Within a frame, posted tasks come first, then touches,
 * then the frame calls. Pumps and tasks that throw must end up in the log without holding up the
 * rest.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/platform/ProbeTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

class InputDispatcherTest : public ProbeTest {};

// Notes what a hovering pointer does, and whether it caught touches.
class Hover : public Component {
public:
    Journal* journal = nullptr;
    std::string name;
    bool catches = false;

protected:
    void OnPointerEnter() override { journal->push_back(name + ".enter"); }
    void OnPointerExit() override { journal->push_back(name + ".exit"); }
    void OnFrame() override { journal->push_back(name + ".frame"); }
    bool CatchesTouches() const override { return catches; }
};

TEST_F(InputDispatcherTest, PointerEnterAndExitReachTheObjectInTheInputStepInTheirOrder) {
    auto addHover = [&](const char* name, bool catches) -> Hover& {
        auto& hover = runtime().CreateObject(name).Add<Hover>();
        hover.journal = &journal;
        hover.name = name;
        hover.catches = catches;
        return hover;
    };
    auto& button = addHover("button", true);
    auto& target = addHover("target", false);
    auto& hidden = addHover("hidden", true);
    Step();
    // The object is hidden after a Step in which it was still shown, so its silence below comes
    // from the hiding and not from a component that had yet to start.
    hidden.Object().Hide();
    journal.clear();

    runtime().PointerEnter(button.Object());
    runtime().PointerExit(button.Object());
    // This object doesn't catch touches and still gets its enter: CatchesTouches has no say in
    // hovering, whereas being hidden does.
    runtime().PointerEnter(target.Object());
    runtime().PointerEnter(hidden.Object());
    EXPECT_TRUE(journal.empty()) << "delivered in the next frame";
    Step();
    EXPECT_THAT(journal, ElementsAre("button.enter", "button.exit", "target.enter", "button.frame",
                                     "target.frame"));

    journal.clear();
    runtime().PointerExit(target.Object());
    // The exit is already waiting when its object goes, so delivery has to drop it instead of
    // calling a destroyed component.
    runtime().DestroyNow(target.Object());
    Step();
    EXPECT_THAT(journal, ElementsAre("button.frame"));
}

// Notes touches as they arrive.
class Touchable : public Component {
public:
    Journal* journal = nullptr;
    std::string name;
    bool catches = true;

protected:
    void OnPress(bool down) override { journal->push_back(name + (down ? ".down" : ".up")); }
    void OnClick() override { journal->push_back(name + ".click"); }
    bool CatchesTouches() const override { return catches; }
};

TEST_F(InputDispatcherTest, TouchesReachOnlyObjectsThatCatchThemAndPostedTasksRunFirst) {
    auto add = [&](const char* name, bool catches) -> SceneObject& {
        auto& touchable = runtime().CreateObject(name).Add<Touchable>();
        touchable.journal = &journal;
        touchable.name = name;
        touchable.catches = catches;
        return touchable.Object();
    };
    SceneObject& button = add("button", true);
    SceneObject& decoration = add("decoration", false);

    // Leaves no entry at all in the journal, because the component on this object doesn't catch
    // touches.
    runtime().Tap(decoration);
    runtime().Press(button, true);
    runtime().Press(button, false);
    runtime().Click(button);
    // The join makes sure the task is waiting before Step runs. It is posted last and noted first,
    // and the journal is written during Step, not on the posting thread.
    std::thread([&] { runtime().Post([&] { journal.push_back("posted"); }); }).join();
    EXPECT_TRUE(journal.empty()) << "nothing before the next input step";
    Step();
    EXPECT_THAT(journal, ElementsAre("posted", "button.down", "button.up", "button.click"));
}

TEST_F(InputDispatcherTest, APumpOrTaskThatThrowsAnythingIsLoggedAndTheOthersRun) {
    int pumped = 0;
    int tasks = 0;
    // Neither a string literal nor an int is a std::exception, so there is no message to log and
    // the text becomes "unknown error". Both throwers are added ahead of the counters, which then
    // show that what follows a failure still runs.
    runtime().AddPump([] { throw "pump"; });
    runtime().AddPump([&pumped] { ++pumped; });
    runtime().Post([] { throw 7; });
    runtime().Post([&tasks] { ++tasks; });
    AddProbe(runtime().CreateObject("fine"), "fine");
    journal.clear();
    Step();
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(tasks, 1);
    EXPECT_THAT(journal, ElementsAre("fine.started", "fine.frame"));
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("A service pump failed: unknown error",
                                                        "A posted task failed: unknown error"));
}

}  // namespace
}  // namespace silkline::testing

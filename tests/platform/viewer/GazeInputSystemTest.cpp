#include "platform/viewer/GazeInputSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ViewCamera.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/TouchArea.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes every pointer notification its object gets.
class Listener : public Component {
public:
    std::vector<std::string>* heard = nullptr;

protected:
    void OnPointerEnter() override { Note("enter"); }
    void OnPointerExit() override { Note("exit"); }
    void OnPress(bool down) override { Note(down ? "down" : "up"); }
    void OnClick() override { Note("click"); }

private:
    void Note(const char* what) { heard->push_back(Object().Name() + " " + what); }
};

// A camera at the origin looking along +z at a canvas five units ahead with two buttons, one
// straight ahead and one three units to the right.
class GazeInputSystemTest : public PlatformTest {
protected:
    GazeInputSystemTest() {
        canvas.SetPosition({0.0f, 0.0f, 5.0f});
        canvas.SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 UI units to the world unit
        for (SceneObject* button : {&ahead, &right}) {
            button->SetParent(&canvas, false);
            button->Add<TouchArea>();  // 100 x 100 units: one world unit square
            button->Add<Listener>().heard = &heard;
        }
        right.SetLocalPosition({300.0f, 0.0f, 0.0f});
        gaze.eyes = camera.Add<ViewCamera>();
        gaze.canvases = {canvas};
    }

    void Look(float yawDegrees) {
        camera.SetRotation(Quaternion::Euler(0.0f, yawDegrees, 0.0f));
        Step();  // the gaze moves in the frame step,
        Step();  // its enter and exit arrive in the next input step
    }

    std::vector<std::string> heard;
    SceneObject& camera = runtime().CreateObject("camera");
    SceneObject& canvas = runtime().CreateObject("canvas");
    SceneObject& ahead = runtime().CreateObject("ahead");
    SceneObject& right = runtime().CreateObject("right");
    GazeInputSystem& gaze = runtime().CreateObject("gaze events").Add<GazeInputSystem>();
};

TEST_F(GazeInputSystemTest, TheGazeEntersAndLeavesWhatTheViewCentreMeets) {
    Look(0.0f);
    EXPECT_EQ(gaze.Target(), &ahead);
    EXPECT_THAT(heard, ElementsAre("ahead enter"));

    heard.clear();
    Look(31.0f);  // atan(3 / 5): onto the right button
    EXPECT_EQ(gaze.Target(), &right);
    EXPECT_THAT(heard, ElementsAre("ahead exit", "right enter"));

    heard.clear();
    Look(15.0f);  // between the two
    EXPECT_FALSE(gaze.Target());
    EXPECT_THAT(heard, ElementsAre("right exit"));

    heard.clear();
    Look(180.0f);  // the canvas behind
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(GazeInputSystemTest, TheButtonPressesAndClicksWhatTheGazeRestsOn) {
    Look(0.0f);
    heard.clear();
    gaze.Trigger(true);
    gaze.Trigger(false);
    Step();
    EXPECT_THAT(heard, ElementsAre("ahead down", "ahead up", "ahead click"));

    // Looking away while it is held: it comes up without a click.
    heard.clear();
    gaze.Trigger(true);
    Look(31.0f);
    gaze.Trigger(false);
    Step();
    EXPECT_THAT(heard, ElementsAre("ahead down", "ahead exit", "right enter", "ahead up"));
}

TEST_F(GazeInputSystemTest, HiddenAreasAndHiddenGazeReachNothing) {
    right.Find<TouchArea>()->SetEnabled(false);
    Look(31.0f);
    EXPECT_FALSE(gaze.Target());

    Look(0.0f);
    heard.clear();
    gaze.Object().Hide();
    Step();
    EXPECT_THAT(heard, ElementsAre("ahead exit"));
    EXPECT_FALSE(gaze.Target());
    gaze.Trigger(true);
    Step();
    EXPECT_THAT(heard, ElementsAre("ahead exit"));

    gaze.Object().Show();
    canvas.Hide();
    Look(0.0f);
    EXPECT_FALSE(gaze.Target());
}

TEST_F(GazeInputSystemTest, PointerEventsTurnTheGazeIntoEvents) {
    auto& events = ahead.Add<PointerEvents>();
    int entered = 0;
    int left = 0;
    events.onEnter.Subscribe(Handler<>::Lambda([&entered] { ++entered; }));
    events.onExit.Subscribe(Handler<>::Lambda([&left] { ++left; }));
    Look(0.0f);
    EXPECT_TRUE(events.IsHovered());
    Look(31.0f);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(events.IsHovered());
}

}  // namespace
}  // namespace silkline::testing

/*
 * Sends taps and clicks to an object with a TouchArea and records what a listener on the same
 * object hears. Disabling the area or hiding the object must stop the notifications. A separate
 * test checks the area's box directly, without the runtime's input.
 */
#include "platform/ui/TouchArea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes the press and click notifications its object receives.
class TouchListener : public Component {
public:
    // Kept in order of arrival, so the tests check the sequence as well as the number of
    // notifications.
    std::vector<std::string> heard;

protected:
    void OnPress(bool down) override { heard.push_back(down ? "down" : "up"); }
    void OnClick() override { heard.push_back("click"); }
};

class TouchAreaTest : public PlatformTest {
protected:
    TouchAreaTest()
        : object(runtime().CreateObject("target")),
          area(object.Add<TouchArea>()),
          listener(object.Add<TouchListener>()) {}

    SceneObject& object;
    TouchArea& area;
    TouchListener& listener;
};

TEST_F(TouchAreaTest, SwitchedOffItLetsNoTouchThrough) {
    runtime().Tap(object);
    Step();
    // A tap arrives as a press, a release and then a click, while the bare Click used further down
    // gives the click alone.
    EXPECT_THAT(listener.heard, ElementsAre("down", "up", "click"));

    listener.heard.clear();
    area.SetEnabled(false);
    runtime().Tap(object);
    Step();
    EXPECT_THAT(listener.heard, IsEmpty());

    area.SetEnabled(true);
    runtime().Click(object);
    Step();
    // Nothing from the tap made while the area was off turns up late.
    EXPECT_THAT(listener.heard, ElementsAre("click"));
}

TEST_F(TouchAreaTest, OnAHiddenObjectItCatchesNothing) {
    object.Hide();
    runtime().Tap(object);
    Step();
    // Showing the object and stepping again proves that the tap was dropped, not held back until
    // the object became visible.
    object.Show();
    Step();
    EXPECT_THAT(listener.heard, IsEmpty());
}

TEST_F(TouchAreaTest, ContainsPointsOfItsBoxAroundTheCentre) {
    area.width = 40.0f;
    area.height = 20.0f;
    area.centre = {100.0f, -50.0f, 0.0f};
    struct Case {
        Vector3 point;
        bool inside;
    };
    // The box reaches half its size either side of the centre, x from 80 to 120 and y from -60 to
    // -40, edges included. So (120, -40) is inside, while x = 121 and y = -39 are just outside.
    const Case cases[] = {
        {{100.0f, -50.0f, 0.0f}, true},  {{120.0f, -40.0f, 0.0f}, true},  // a corner counts
        {{121.0f, -50.0f, 0.0f}, false}, {{100.0f, -39.0f, 0.0f}, false},
        {{0.0f, 0.0f, 0.0f}, false},     {{80.0f, -60.0f, 5.0f}, true},  // depth is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(area.ContainsLocalPoint(c.point), c.inside);
    }
}

}  // namespace
}  // namespace silkline::testing

/*
 * Drives a Button through simulated touches and counts the calls that reach a handler subscribed
 * to its onClick. Touches enter through the runtime on the object that carries both the TouchArea
 * and the Button, and most checks follow a Step. The tests switch the button's interactable state
 * and the touch area separately, as either one can keep a click from the handler.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "platform/ui/TouchArea.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// Stands in for a game controller whose operations the designer binds to buttons.
class Controller : public Component {
public:
    int shots = 0;
    void Shoot() { ++shots; }
};

class ButtonTest : public PlatformTest {
protected:
    ButtonTest()
        : buttonObject(runtime().CreateObject("button")),
          area(buttonObject.Add<TouchArea>()),
          button(buttonObject.Add<Button>()),
          controllerObject(runtime().CreateObject("controller")),
          controller(controllerObject.Add<Controller>()) {
        button.onClick.Subscribe(&controller, &Controller::Shoot);
    }

    void Tap() {
        runtime().Tap(buttonObject);
        Step();
    }

    // Members are initialised in this order, so each object must stay declared before the
    // components added to it.
    SceneObject& buttonObject;
    TouchArea& area;
    Button& button;
    SceneObject& controllerObject;
    Controller& controller;
};

// The count ends at 2, not 3: a tap made while the button is not interactable is dropped, not kept
// until it is interactable again.
TEST_F(ButtonTest, ClickRaisesOnClickOnlyWhileInteractable) {
    Tap();
    EXPECT_EQ(controller.shots, 1);

    button.SetInteractable(false);
    Tap();
    EXPECT_EQ(controller.shots, 1);
    EXPECT_FALSE(button.IsInteractable());

    button.SetInteractable(true);
    Tap();
    EXPECT_EQ(controller.shots, 2);
}

// The button itself stays interactable here; only the area that catches its touches is off.
TEST_F(ButtonTest, ClickWithoutATouchAreaReachesNoHandler) {
    area.SetEnabled(false);
    Tap();
    EXPECT_EQ(controller.shots, 0);
}

TEST_F(ButtonTest, PressedWhileHeldDownAndInteractable) {
    runtime().Press(buttonObject, true);
    Step();
    EXPECT_TRUE(button.IsPressed());

    // Going non-interactable under the finger lets go at once.
    button.SetInteractable(false);
    // No Step comes before this check, so SetInteractable itself has to clear the pressed state.
    EXPECT_FALSE(button.IsPressed());
    // A fresh press while non-interactable must not take hold either, even after a frame.
    runtime().Press(buttonObject, false);
    runtime().Press(buttonObject, true);
    Step();
    EXPECT_FALSE(button.IsPressed());

    button.SetInteractable(true);
    runtime().Press(buttonObject, true);
    Step();
    EXPECT_TRUE(button.IsPressed());
    runtime().Press(buttonObject, false);
    Step();
    EXPECT_FALSE(button.IsPressed());
    // Presses and releases alone raise no click.
    EXPECT_EQ(controller.shots, 0);
}

}  // namespace
}  // namespace silkline::testing

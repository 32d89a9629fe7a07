/*
 * Checks that touches are accepted when the runtime has no TouchInputSystem at all, but that once
 * one exists, hiding its object or disabling the component turns them off.
 */
#include "platform/input/TouchInputSystem.h"

#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class TouchInputSystemTest : public PlatformTest {};

TEST_F(TouchInputSystemTest, TouchesReachTheUiOnlyWhileATouchSystemIsActive) {
    EXPECT_TRUE(TouchInputSystem::AcceptsTouches(runtime())) << "a scene without one";
    SceneObject& touch = runtime().CreateObject("touch events");
    TouchInputSystem& system = touch.Add<TouchInputSystem>();
    EXPECT_TRUE(TouchInputSystem::AcceptsTouches(runtime()));
    touch.Hide();
    EXPECT_FALSE(TouchInputSystem::AcceptsTouches(runtime()));
    // The object is shown again first, so that the component's own switch alone decides the next
    // answer.
    touch.Show();
    system.SetEnabled(false);
    EXPECT_FALSE(TouchInputSystem::AcceptsTouches(runtime()));
}

}  // namespace
}  // namespace silkline::testing

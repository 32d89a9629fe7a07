/*
 * Checks how a TouchPad turns a finger's offset from its centre into axis readings, and how
 * InputAxes combines several sources. Hold moves the pointer, presses the pad if needed and steps
 * a frame; the tests then read the result from the current InputAxes, not from the pad itself.
 */
#include "platform/input/TouchPad.h"

#include <gtest/gtest.h>

#include "platform/input/InputAxes.h"
#include "platform/input/ScreenPointer.h"
#include "platform/ui/TouchArea.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class TouchPadTest : public PlatformTest {
protected:
    TouchPadTest() : object(runtime().CreateObject("pad")), pad(object.Add<TouchPad>()) {
        object.Add<TouchArea>();
        object.SetPosition({200.0f, 300.0f, 0.0f});
        pad.radius = 100.0f;
    }

    // A finger that comes down on the pad and slides to `offset` from its centre.
    void Hold(const Vector3& offset) {
        // The pointer moves before the press, so the finger lands at the offset. A pad that is
        // already held is not pressed again, which makes repeated calls slide one finger.
        ScreenPointer::Current().MoveTo(object.Position() + offset);
        if (!pad.IsHeld()) runtime().Press(object, true);
        Step();
    }
    float Horizontal() { return InputAxes::Current().Axis(InputAxes::kHorizontal); }
    float Vertical() { return InputAxes::Current().Axis(InputAxes::kVertical); }

    // Must stay declared before `pad`: members are initialised in declaration order, and the pad
    // is added to this object.
    SceneObject& object;
    TouchPad& pad;
};

TEST_F(TouchPadTest, TheFingersOffsetIsTheReading) {
    struct Case {
        Vector3 offset;
        float horizontal;
        float vertical;
    };
    // With a radius of 100, an offset of 50 reads 0.5. The offset (200, 200) is about 283 long and
    // is cut to length 1, which leaves 0.70711 on each axis. The offset (5, 5) is about 7 long and
    // must read zero even though the case before it left the pad at full tilt.
    const Case cases[] = {
        {{50.0f, 0.0f, 0.0f}, 0.5f, 0.0f},
        {{0.0f, -100.0f, 0.0f}, 0.0f, -1.0f},
        {{300.0f, 0.0f, 0.0f}, 1.0f, 0.0f},            // beyond the rim: full tilt
        {{200.0f, 200.0f, 0.0f}, 0.70711f, 0.70711f},  // and no more than 1 in length
        {{5.0f, 5.0f, 0.0f}, 0.0f, 0.0f},              // inside the dead zone
    };
    for (const Case& c : cases) {
        Hold(c.offset);
        EXPECT_NEAR(Horizontal(), c.horizontal, 1e-4f) << c.offset.x << ", " << c.offset.y;
        EXPECT_NEAR(Vertical(), c.vertical, 1e-4f) << c.offset.x << ", " << c.offset.y;
    }
}

TEST_F(TouchPadTest, LiftingTheFingerOrSwitchingThePadOffReadsZero) {
    Hold({80.0f, 0.0f, 0.0f});
    runtime().Press(object, false);
    Step();
    EXPECT_EQ(Horizontal(), 0.0f);

    Hold({80.0f, 0.0f, 0.0f});
    pad.SetEnabled(false);
    // No Step comes between disabling and reading, so the pad has to clear its values while it is
    // being disabled.
    EXPECT_EQ(Horizontal(), 0.0f) << "a disabled pad takes its values back at once";
    EXPECT_FALSE(pad.IsHeld());
    // The pointer still rests 80 to the right and no new press is sent, so a pad that remembered
    // its finger would read 0.8 here.
    pad.SetEnabled(true);
    Step();
    EXPECT_EQ(Horizontal(), 0.0f) << "and forgets the finger that held it";
}

TEST(InputAxesTest, SourcesAddUpWithinOne) {
    InputAxes axes;
    auto pad = axes.OpenSource();
    auto keys = axes.OpenSource();
    // The sum is what gets limited: 0.75 + 0.5 reads 1, and 0.75 - 1 reads -0.25. These fractions
    // are exact in binary, so plain equality works.
    axes.SetValue(pad, "Vertical", 0.75f);
    axes.SetValue(keys, "Vertical", 0.5f);
    EXPECT_EQ(axes.Axis("Vertical"), 1.0f);
    axes.SetValue(keys, "Vertical", -1.0f);
    EXPECT_EQ(axes.Axis("Vertical"), -0.25f);
    axes.CloseSource(keys);
    EXPECT_EQ(axes.Axis("Vertical"), 0.75f);
    axes.SetValue(keys, "Vertical", 1.0f);  // closed: ignored
    EXPECT_EQ(axes.Axis("Vertical"), 0.75f);
    EXPECT_EQ(axes.Axis("Horizontal"), 0.0f);
    axes.SetValue(pad, "Vertical", 5.0f);
    EXPECT_EQ(axes.Axis("Vertical"), 1.0f);
}

}  // namespace
}  // namespace silkline::testing

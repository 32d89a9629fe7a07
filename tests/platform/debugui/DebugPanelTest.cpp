/*
 * Drives a debug panel through whole frames and reads back what was drawn from a recorder.
 * CounterPanel subscribes its Draw to onDraw while it is enabled; a Step then draws a frame, and a
 * press requested from the recorder is answered by the button in the next one. The tests cover
 * when a press takes effect, what a throwing draw costs, and what happens with no subscriber or
 * outside a frame. A separate test pins the text form of quaternions, booleans and NaN.
 */
#include "platform/debugui/DebugPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Ref.h"
#include "platform/debugui/DebugText.h"
#include "platform/debugui/RecordingDebugPanel.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using Item = RecordingDebugPanel::Item;

// A panel with a counter label and a button that counts its presses.
class CounterPanel : public Component {
public:
    int presses = 0;
    // No test assigns this, so reading a name through it is what makes Draw fail.
    Ref<SceneObject> missing;
    // Fails with something that is not a std::exception instead of the missing reference.
    bool throwAnything = false;

protected:
    // The subscription follows the enabled state. Unsubscribe names the same object and method, so
    // a disabled panel is no longer drawn.
    void OnEnabled() override { DebugPanel::Current().onDraw.Subscribe(this, &CounterPanel::Draw); }
    void OnDisabled() override {
        DebugPanel::Current().onDraw.Unsubscribe(this, &CounterPanel::Draw);
    }

private:
    // The label is built before the button is asked, so a press shows one frame late: the frame
    // that raises presses from 0 to 1 still reads "Presses: 0". From 2 presses on, the draw throws
    // after both items were issued.
    void Draw() {
        DebugPanel& panel = DebugPanel::Current();
        panel.Label("Presses: " + std::to_string(presses));
        if (panel.Button("Press me", 80.0f)) ++presses;
        if (presses >= 2 && throwAnything) throw 3;
        if (presses >= 2) panel.Label(missing->Name());
    }
};

class DebugPanelTest : public PlatformTest {
protected:
    DebugPanelTest() { DebugPanel::DrawEveryFrame(runtime()); }

    // Needs the runtime's panel to be a recording one, as Recording() is dereferenced here, before
    // the constructor body runs.
    RecordingDebugPanel& recorder = *DebugPanel::Of(runtime()).Recording();
};

TEST(DebugTextTest, QuaternionsAndBooleansHaveOneTextForm) {
    const float h = std::sqrt(0.5f);
    struct Case {
        Quaternion q;
        const char* text;
    };
    // Components are rounded to five decimals, so -0.123456 becomes -0.12346, while -0.000001
    // rounds to zero and must lose its minus sign.
    const Case cases[] = {
        {Quaternion::Identity(), "(0.00000, 0.00000, 0.00000, 1.00000)"},
        {{h, 0.0f, 0.0f, h}, "(0.70711, 0.00000, 0.00000, 0.70711)"},
        {{-0.123456f, 0.5f, -0.000001f, 0.25f}, "(-0.12346, 0.50000, 0.00000, 0.25000)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugText::Of(c.q), c.text);
    EXPECT_EQ(DebugText::Of(true), "True");
    EXPECT_EQ(DebugText::Of(false), "False");
    EXPECT_EQ(DebugText::Of(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST_F(DebugPanelTest, EachFrameRecordsItsItemsAndAPressReachesTheButtonOnce) {
    auto& counter = runtime().CreateObject("panel").Add<CounterPanel>();
    Step();
    EXPECT_THAT(recorder.Items(), ElementsAre(Item{Item::Kind::Label, "Presses: 0", 0.0f},
                                              Item{Item::Kind::Button, "Press me", 80.0f}));

    EXPECT_TRUE(recorder.Press("Press me"));
    EXPECT_EQ(counter.presses, 0) << "the press is delivered when the button is drawn";
    Step();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_THAT(recorder.Labels(), ElementsAre("Presses: 0")) << "drawn before the press";
    Step();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_THAT(recorder.Labels(), ElementsAre("Presses: 1"));

    // No button with this text was drawn, so the press is refused and nothing stays pending for a
    // later frame.
    EXPECT_FALSE(recorder.Press("Press you"));
    EXPECT_FALSE(recorder.HasPendingPress());
}

TEST_F(DebugPanelTest, APanelThatFailsLosesOnlyItsFrame) {
    for (bool throwAnything : {false, true}) {
        SCOPED_TRACE(throwAnything ? "not a std::exception" : "a missing reference");
        auto& counter = runtime().CreateObject("panel").Add<CounterPanel>();
        // Starting from 1, a single press reaches 2, the first count at which Draw throws.
        counter.presses = 1;
        counter.throwAnything = throwAnything;
        Step();
        recorder.Press("Press me");
        Step();  // the second press fails
        EXPECT_EQ(counter.presses, 2);
        EXPECT_THAT(log.Texts(LogLevel::Error),
                    ElementsAre(::testing::StartsWith("The debug panel failed to draw: ")));
        // The presses stay at 2, so the next draw throws as well; the frame count must still rise
        // by one, which shows that drawing goes on after a failure.
        const int frames = recorder.FramesDrawn();
        Step();
        EXPECT_EQ(recorder.FramesDrawn(), frames + 1);
        // Without removing this panel and its log lines, the second pass would have two failing
        // panels and errors left over from the first.
        runtime().DestroyNow(counter.Object());
        log.Clear();
    }
}

TEST_F(DebugPanelTest, NothingIsDrawnForNobodyAndNothingForADisabledPanel) {
    Step();
    EXPECT_EQ(recorder.FramesDrawn(), 0);

    auto& counter = runtime().CreateObject("panel").Add<CounterPanel>();
    Step();
    EXPECT_EQ(recorder.FramesDrawn(), 1);
    counter.SetEnabled(false);
    Step();
    EXPECT_EQ(recorder.FramesDrawn(), 1);
    EXPECT_EQ(recorder.Items().size(), 2u) << "the last frame stays readable";
}

TEST_F(DebugPanelTest, ItemsOutsideTheFrameAreRefusedWithAWarning) {
    // No Step is running, so no panel frame is open; the refused button answers as if it were not
    // pressed.
    EXPECT_FALSE(DebugPanel::Current().Button("Stray", 10.0f));
    EXPECT_TRUE(log.Contains("A debug panel button was drawn outside the panel's frame: Stray"));
}

}  // namespace
}  // namespace silkline::testing

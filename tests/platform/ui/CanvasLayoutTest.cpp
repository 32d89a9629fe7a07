/*
 * Builds small canvas hierarchies, lays them out with CanvasLayout::Build for a given window size,
 * and checks the resulting items and touch targets. UI coordinates have their origin at the canvas
 * centre with y upwards, while items and touches use window pixels with y downwards. Items come in
 * drawing order, and a touch is decided by what lies on top at its point. A layout reflects the
 * hierarchy at the time of the build, so the tests set up the scene first and build again after a
 * change.
 */
#include "platform/ui/CanvasLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class CanvasLayoutTest : public PlatformTest {
protected:
    SceneObject& Canvas(const char* name = "UI", int order = 0) {
        SceneObject& object = runtime().CreateObject(name);
        object.Add<ScreenCanvas>().sortingOrder = order;
        return object;
    }
    SceneObject& Picture(const char* name, SceneObject& parent, Vector3 position, float size) {
        SceneObject& object = runtime().CreateObject(name, &parent);
        object.SetLocalPosition(position);
        Sprite& sprite = object.Add<Sprite>();
        sprite.width = size;
        sprite.height = size;
        return object;
    }
    // The touch area matches the sprite's size, so the picture seen and the region that takes
    // touches coincide.
    SceneObject& Control(const char* name, SceneObject& parent, Vector3 position, float size) {
        SceneObject& object = Picture(name, parent, position, size);
        TouchArea& area = object.Add<TouchArea>();
        area.width = size;
        area.height = size;
        return object;
    }
    // What a touch at a UI point of the reference canvas reaches in a 540 x 960 window.
    SceneObject* TouchAt(float uiX, float uiY) {
        CanvasLayout layout = CanvasLayout::Build(runtime(), 540, 960);
        // At 540 x 960 the scale is 0.5 and the canvas centre is pixel (270, 480). UI point (125,
        // 125) becomes (332.5, 417.5), with y subtracted because pixels count downwards. The
        // result is null when the touch reaches nothing.
        return layout.TouchTarget(270.0f + uiX * 0.5f, 480.0f - uiY * 0.5f).Get();
    }
};

TEST_F(CanvasLayoutTest, ReferenceCanvasFitsTheWindowWhateverItsShape) {
    ScreenCanvas canvas;
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the smaller of width / 1080 and height / 1920, so the whole reference canvas
    // fits. For 960 x 540 that is 540 / 1920 = 0.28125 rather than 960 / 1080; a window without
    // width gives 0.
    for (const Case& c : {Case{540, 960, 0.5f}, Case{1080, 1920, 1.0f}, Case{960, 540, 0.28125f},
                          Case{1000, 960, 0.5f}, Case{0, 960, 0.0f}}) {
        EXPECT_FLOAT_EQ(canvas.ScaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST_F(CanvasLayoutTest, ItemsInHierarchyOrderWithTheirPixelRectangles) {
    SceneObject& ui = Canvas();
    SceneObject& panel = Picture("Panel", ui, {0, 400, 0}, 600);
    Picture("Icon", panel, {-200, 0, 0}, 100).SetLocalScale({2, 2, 1});
    Label& caption = runtime().CreateObject("Caption", &panel).Add<Label>();
    caption.fontSize = 40;
    caption.maxWidth = 300;
    // This picture, the next one with its sprite switched off, and the sprite outside a canvas
    // must all be absent from the items.
    Picture("Hidden", panel, {}, 50).Hide();
    Picture("Off", ui, {}, 50).Find<Sprite>()->SetEnabled(false);
    Picture("Last", ui, {0, -900, 0}, 80);
    runtime().CreateObject("Not on a canvas").Add<Sprite>();

    CanvasLayout layout = CanvasLayout::Build(runtime(), 540, 960);
    std::vector<std::string> order;
    for (const auto& item : layout.Items())
        order.push_back(item.object->Name());
    // Parents come before their children, and Panel's whole subtree comes before its sibling Last.
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Icon", "Caption", "Last"}));
    const auto& items = layout.Items();
    // Panel is at (0, 400) and 600 wide, giving centre (270, 480 - 200) and width 300. Icon's x of
    // -200 is relative to Panel and lands at 270 - 100 = 170.
    EXPECT_FLOAT_EQ(items[0].centreX, 270.0f);
    EXPECT_FLOAT_EQ(items[0].centreY, 280.0f);
    EXPECT_FLOAT_EQ(items[0].width, 300.0f);
    // Scaled twice over by its own scale: 100 units x 2 x 0.5 pixels a unit.
    EXPECT_FLOAT_EQ(items[1].centreX, 170.0f);
    EXPECT_FLOAT_EQ(items[1].width, 100.0f);
    EXPECT_EQ(items[2].kind, CanvasLayout::Kind::Label);
    // A label's height follows its font size, 40 x 0.5, and its width follows maxWidth, 300 x 0.5.
    EXPECT_FLOAT_EQ(items[2].height, 20.0f);
    EXPECT_FLOAT_EQ(items[2].width, 150.0f);
    EXPECT_FLOAT_EQ(items[3].centreY, 930.0f);
}

// Top is created first but has the higher sorting order, so creation order alone would fail here.
TEST_F(CanvasLayoutTest, CanvasesDrawInTheirSortingOrder) {
    SceneObject& top = Canvas("Top", 5);
    SceneObject& bottom = Canvas("Bottom", -1);
    Picture("On top", top, {}, 10);
    Picture("Below", bottom, {}, 10);
    CanvasLayout layout = CanvasLayout::Build(runtime(), 100, 100);
    ASSERT_EQ(layout.Items().size(), 2u);
    EXPECT_EQ(layout.Items()[0].object->Name(), "Below");
}

TEST_F(CanvasLayoutTest, TouchesReachWhatThePlayerSeesOnTop) {
    SceneObject& ui = Canvas();
    SceneObject& button = Control("Button", ui, {0, 0, 0}, 200);
    // A child picture hands its touches to the button.
    Picture("Badge", button, {80, 80, 0}, 100);
    SceneObject& off = Control("Off", ui, {400, 0, 0}, 100);
    off.Find<TouchArea>()->SetEnabled(false);
    SceneObject& covered = Control("Covered", ui, {0, -600, 0}, 200);
    // Panel covers Covered and has no touch area of its own, so it swallows touches instead of
    // passing them to the control beneath.
    SceneObject& panel = Picture("Panel", ui, {0, -600, 0}, 300);
    SceneObject& flash = Picture("Flash", ui, {0, 600, 0}, 400);
    flash.Find<Sprite>()->blocksTouches = false;
    SceneObject& under = Control("Under flash", ui, {0, 600, 0}, 100);
    // The flash is drawn after it, yet lets touches through.
    under.SetParent(&ui);
    // Detaching Flash and attaching it again puts it after Under flash among the children of ui,
    // so it is drawn on top.
    flash.SetParent(nullptr);
    flash.SetParent(&ui);

    struct Case {
        float x, y;
        SceneObject* reaches;
    };
    // Badge spans 30 to 130 on both axes, so (125, 125) lies outside the button's 100-unit half
    // size yet still reaches it, while (101, -20) misses both. At (-150, 650) only Flash is hit,
    // which lets the touch through to nothing.
    const Case cases[] = {
        {0, 0, &button},     {99, 99, &button},    {125, 125, &button},
        {101, -20, nullptr}, {400, 0, nullptr},    {0, -600, nullptr},
        {0, 600, &under},    {-150, 650, nullptr}, {-500, -900, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchAt(c.x, c.y), c.reaches) << c.x << ", " << c.y;
    // TouchAt builds a new layout for each call, so hiding the panel uncovers the control at once.
    panel.Hide();
    EXPECT_EQ(TouchAt(0, -600), &covered);
}

// The faded panel is drawn over the button and its blocksTouches is left alone, so zero alpha is
// what lets the touch pass.
TEST_F(CanvasLayoutTest, AnInvisiblePictureLetsTouchesThrough) {
    SceneObject& ui = Canvas();
    SceneObject& button = Control("Button", ui, {}, 200);
    SceneObject& fade = Picture("Faded panel", ui, {}, 400);
    fade.Find<Sprite>()->SetAlpha(0.0f);
    EXPECT_EQ(TouchAt(0, 0), &button);
}

}  // namespace
}  // namespace silkline::testing

#include <gtest/gtest.h>

#include <memory>

#include "platform/opengl/GlRenderer.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/ViewCamera.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/ScriptedGyroscope.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "platform/viewer/GazeInputSystem.h"
#include "platform/viewer/StereoViewer.h"
#include "platform/viewer/ViewFrameEffect.h"
#include "tests/support/drawing/DrawingTest.h"

namespace silkline::testing {
namespace {

// A camera looking at a white wall that fills its view, the phone held upright.
class ViewerDrawingTest : public DrawingTest {
protected:
    ViewerDrawingTest() {
        Gyroscope::Current().Scripted()->SetAttitude(
            Quaternion::AngleAxis(90.0f, Vector3::Right()));
        camera = &head.Add<ViewCamera>();
        camera->background = Colour(0.0f, 0.0f, 1.0f);
        SceneObject& wall = runtime().CreateObject("Wall");
        wall.SetPosition({0.0f, 0.0f, 3.0f});
        MeshDrawable& drawable = wall.Add<MeshDrawable>();
        drawable.mesh = MeshGeometry::Quad(40.0f, 40.0f);
        auto white = std::make_shared<SurfaceMaterial>();
        white->lit = false;
        drawable.SetSharedMaterial(white);
    }

    SceneObject& head = runtime().CreateObject("Head");
    ViewCamera* camera = nullptr;
};

TEST_F(ViewerDrawingTest, TheViewFrameDarkensTheEdgesAndLeavesTheMiddle) {
    ViewFrameEffect& frame = head.Add<ViewFrameEffect>();
    frame.colour = Colour(0.0f, 0.0f, 0.0f, 1.0f);
    frame.border = 0.05f;
    frame.fade = 0.1f;
    Draw();
    EXPECT_GT(Brightness(Pixel(64, 64)), 0.95f) << Describe(Pixel(64, 64));
    EXPECT_LT(Brightness(Pixel(1, 64)), 0.05f) << Describe(Pixel(1, 64));
    EXPECT_LT(Brightness(Pixel(64, 126)), 0.05f) << Describe(Pixel(64, 126));
    const float fading = Brightness(Pixel(64, 12));
    EXPECT_GT(fading, 0.1f);
    EXPECT_LT(fading, 0.9f);

    // Switched off, as the cardboard mode does: nothing over the picture.
    frame.SetEnabled(false);
    Draw();
    EXPECT_GT(Brightness(Pixel(1, 64)), 0.95f) << Describe(Pixel(1, 64));
}

TEST_F(ViewerDrawingTest, TheViewerDrawsOneLensPerEyeWithTheReticleInEach) {
    head.Add<StereoViewer>();
    head.Add<ViewFrameEffect>();  // the viewer's lenses take its place
    Step();
    Draw();
    // Each eye is 64 x 128 pixels: its lens is round, 64 across.
    for (int centre : {32, 96}) {
        EXPECT_GT(Brightness(Pixel(centre, 64)), 0.95f) << "through the lens at " << centre;
        EXPECT_GT(Brightness(Pixel(centre + 20, 64)), 0.95f) << centre;
        EXPECT_LT(Brightness(Pixel(centre, 20)), 0.05f) << "outside the lens at " << centre;
    }
    EXPECT_LT(Brightness(Pixel(64, 64)), 0.05f) << "between the lenses";
    EXPECT_LT(Brightness(Pixel(1, 10)), 0.05f);

    // A gaze on this camera: a ring at the centre of each eye, on a dark wall to show it.
    SceneObject& gazeObject = runtime().CreateObject("Gaze");
    gazeObject.Add<GazeInputSystem>().eyes = *camera;
    runtime().FindObject("Wall")->Find<MeshDrawable>()->OwnMaterial().colour = Colour::Black();
    Step();
    Draw();
    // A dot at the centre of each eye, nothing beside it.
    for (int centre : {32, 96}) {
        EXPECT_GT(Brightness(Pixel(centre, 64)), 0.3f) << "the reticle of the eye at " << centre;
        EXPECT_LT(Brightness(Pixel(centre + 8, 64)), 0.05f) << centre;
    }
}

TEST_F(ViewerDrawingTest, InTheViewerEachEyeHasTheScreensUiInItsHalf) {
    head.Add<StereoViewer>();
    SceneObject& ui = runtime().CreateObject("UI");
    ScreenCanvas& canvas = ui.Add<ScreenCanvas>();
    canvas.referenceWidth = kSize;
    canvas.referenceHeight = kSize;
    Sprite& mark = runtime().CreateObject("Mark", &ui).Add<Sprite>();
    mark.colour = Colour(1.0f, 0.0f, 0.0f);
    mark.width = 20.0f;
    mark.height = 20.0f;
    Step();
    Draw();
    // The mark sits at the centre of the canvas: of each eye's half.
    EXPECT_TRUE(Near(Pixel(32, 64), Colour(1.0f, 0.0f, 0.0f))) << Describe(Pixel(32, 64));
    EXPECT_TRUE(Near(Pixel(96, 64), Colour(1.0f, 0.0f, 0.0f))) << Describe(Pixel(96, 64));
    EXPECT_FALSE(Near(Pixel(64, 64), Colour(1.0f, 0.0f, 0.0f))) << Describe(Pixel(64, 64));
}

}  // namespace
}  // namespace silkline::testing

#include "platform/opengl/GlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/opengl/FontAtlas.h"
#include "platform/opengl/GlTextureCache.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/SceneFog.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/TwoPointLine.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "tests/support/drawing/DrawingTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

const Colour kSky(0.0f, 0.0f, 0.0f);

class GlRendererTest : public DrawingTest {
protected:
    ViewCamera& Camera() {
        ViewCamera& camera = runtime().CreateObject("Camera").Add<ViewCamera>();
        camera.background = kSky;
        return camera;
    }
    MeshDrawable& Box(Vector3 position, float size, Colour colour) {
        SceneObject& object = runtime().CreateObject("Box");
        object.SetPosition(position);
        object.SetLocalScale(Vector3(size, size, size));
        MeshDrawable& drawable = object.Add<MeshDrawable>();
        drawable.mesh = MeshGeometry::Box();
        auto material = std::make_shared<SurfaceMaterial>();
        material->colour = colour;
        material->lit = false;
        drawable.SetSharedMaterial(material);
        return drawable;
    }
    // The textures come from the files of `assets` from now on.
    // The images a test writes go to the asset root's texture folder.
    std::filesystem::path TextureFile(const std::string& name) {
        std::filesystem::create_directories(assets.Path() / "Textures");
        return assets.Path() / "Textures" / (name + ".png");
    }
    void ReadTexturesFromAssets() {
        runtime().SetService(
            std::make_unique<TextureLibrary>(std::vector<std::filesystem::path>{assets.Path()}));
    }
    // A sprite on a canvas of a 4 x 4 image of one colour, read from its file.
    Sprite& SwatchFromFile(Colour colour) {
        TextureImage image = TextureImage::Solid("swatch", 4, 4, colour);
        EXPECT_TRUE(ImageFile::WritePng(TextureFile("swatch"), 4, 4, image.Pixels()));
        ReadTexturesFromAssets();
        Sprite& sprite = runtime().CreateObject("Swatch", &Canvas()).Add<Sprite>();
        sprite.image = "swatch";
        return sprite;
    }
    // A canvas of one UI unit a pixel.
    SceneObject& Canvas() {
        SceneObject& ui = runtime().CreateObject("UI");
        ScreenCanvas& canvas = ui.Add<ScreenCanvas>();
        canvas.referenceWidth = kSize;
        canvas.referenceHeight = kSize;
        return ui;
    }
    // Pixels brighter than `threshold` within x0..x1, y0..y1 (inclusive), in image pixels.
    int Lit(int x0, int y0, int x1, int y1, float threshold = 0.5f) const {
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                count += Brightness(Pixel(x, y)) > threshold ? 1 : 0;
        }
        return count;
    }

    TempDirectory assets;
};

TEST_F(GlRendererTest, BoxInFrontOfTheCameraShowsItsColourAtTheCentre) {
    Camera();
    Box({0, 0, 5}, 1.0f, Colour(0.9f, 0.2f, 0.1f));
    Draw();
    EXPECT_TRUE(Near(Pixel(64, 64), Colour(0.9f, 0.2f, 0.1f))) << Describe(Pixel(64, 64));
    EXPECT_TRUE(Near(Pixel(2, 2), kSky)) << Describe(Pixel(2, 2));
}

TEST_F(GlRendererTest, WhatNoCameraSeesIsNotDrawnAndWhatItPartlySeesIs) {
    Camera();
    struct Case {
        Vector3 at;
        size_t drawn;
    };
    // Ahead; behind; far to the side; beyond the far plane; straddling the left edge.
    const Case cases[] = {
        {{0, 0, 5}, 1}, {{0, 0, -5}, 0}, {{40, 0, 5}, 0}, {{0, 0, 1200}, 0}, {{-3.2f, 0, 5}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.z);
        MeshDrawable& box = Box(c.at, 1.0f, Colour(1, 1, 1));
        Draw();
        EXPECT_EQ(renderer().MeshPartsDrawn(), c.drawn);
        runtime().DestroyNow(box.Object());
    }
    // The straddling box shows at the left edge.
    Box({-3.2f, 0, 5}, 1.0f, Colour(1, 1, 1));
    Draw();
    EXPECT_GT(Brightness(Pixel(0, 64)), 0.9f);
}

TEST_F(GlRendererTest, AnImageFromAFileGivesBackItsPixelsOnceUploadedAndDrawsTheSame) {
    Sprite& sprite = SwatchFromFile(Colour(0, 1, 1));
    Draw();
    Ref<TextureImage> loaded = TextureLibrary::Current().Find("swatch");
    EXPECT_FALSE(loaded->HoldsPixels());
    EXPECT_TRUE(Near(Pixel(64, 64), Colour(0, 1, 1)));
    Draw();
    EXPECT_TRUE(Near(Pixel(64, 64), Colour(0, 1, 1)));
    // Whoever reads it still gets its pixels, from the file.
    EXPECT_EQ(loaded->Pixel(1, 1), Colour(0, 1, 1));
    // An image made by code has nowhere to read them from again: it keeps them.
    Ref<TextureImage> made =
        TextureLibrary::Current().Add(TextureImage::Solid("made", 2, 2, Colour(1, 0, 0)));
    sprite.image = "made";
    Draw();
    EXPECT_TRUE(made->HoldsPixels());
    EXPECT_TRUE(Near(Pixel(64, 64), Colour(1, 0, 0)));
}

TEST_F(GlRendererTest, AnEarlierScenesTexturesGoAfterAChangeAndComeBackFromTheirFileWhenDrawn) {
    for (const auto& [name, colour] :
         {std::pair{"red", Colour(1, 0, 0)}, std::pair{"blue", Colour(0, 0, 1)}}) {
        ASSERT_TRUE(ImageFile::WritePng(TextureFile(name), 4, 4,
                                        TextureImage::Solid(name, 4, 4, colour).Pixels()));
    }
    ReadTexturesFromAssets();
    for (const char* name : {"red", "blue"}) {
        runtime().RegisterScene(name, [this, name](Runtime&) {
            runtime().CreateObject("Picture", &Canvas()).Add<Sprite>().image = name;
        });
    }
    runtime().LoadScene("red");
    Draw();
    EXPECT_EQ(renderer().Textures().Size(), 1u);

    runtime().LoadScene("blue");
    // The library still holds the red image, but nothing draws it any more.
    for (int frame = 0; frame < 120; ++frame)
        Draw();
    EXPECT_TRUE(Near(Pixel(64, 64), Colour(0, 0, 1)));
    EXPECT_EQ(renderer().Textures().Size(), 1u) << "the first scene's texture is still held";

    runtime().FindFirst<Sprite>()->image = "red";
    Draw();
    EXPECT_TRUE(Near(Pixel(64, 64), Colour(1, 0, 0))) << Describe(Pixel(64, 64));
    EXPECT_EQ(renderer().Textures().Size(), 2u);
}

TEST_F(GlRendererTest, LitBoxIsShadedByTheSceneLight) {
    Camera();
    MeshDrawable& box = Box({0, 0, 5}, 1.0f, Colour(1, 1, 1));
    box.OwnMaterial().lit = true;
    Draw();
    // The face towards the camera looks away from the default sun (which shines from behind
    // the camera's left, above): lit by the sun partly, and by the ambient light.
    const Colour face = Pixel(64, 64);
    EXPECT_GT(Brightness(face), 0.4f) << Describe(face);
    EXPECT_LT(Brightness(face), 1.0f) << Describe(face);
}

TEST_F(GlRendererTest, FarBoxTakesTheFogColourAndNearOneKeepsItsOwn) {
    const Colour fogColour(0.2f, 0.8f, 0.3f);
    const Colour boxColour(0.1f, 0.1f, 0.9f);
    struct Case {
        float distance;
        float density;
        Colour expected;
    };
    const Case cases[] = {
        {200.0f, 0.05f, fogColour},
        {2.0f, 0.05f, boxColour},
        {200.0f, 0.0f, boxColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Restart();
        DeviceScreen::Current().SetSize(kSize, kSize);
        Camera().farPlane = 1000.0f;
        Box({0, 0, c.distance}, c.distance * 0.4f, boxColour);
        SceneFog::Current().colour = fogColour;
        SceneFog::Current().density = c.density;
        Draw();
        EXPECT_TRUE(Near(Pixel(64, 64), c.expected, 0.06f)) << Describe(Pixel(64, 64));
    }
}

TEST_F(GlRendererTest, OwnMaterialCopyChangesOneBoxOnly) {
    Camera();
    MeshDrawable& left = Box({-1.2f, 0, 5}, 1.0f, Colour(1, 1, 1));
    MeshDrawable& right = Box({1.2f, 0, 5}, 1.0f, Colour(1, 1, 1));
    right.SetSharedMaterials(left.SharedMaterials());
    right.OwnMaterial().colour = Colour(0, 1, 0);
    Draw();
    const int y = 64;
    EXPECT_TRUE(Near(Pixel(40, y), Colour(1, 1, 1))) << Describe(Pixel(40, y));
    EXPECT_TRUE(Near(Pixel(88, y), Colour(0, 1, 0))) << Describe(Pixel(88, y));
}

TEST_F(GlRendererTest, SpriteAtHalfFillCoversHalfItsRectangle) {
    // The rectangle is 80 x 60 pixels around the centre: x 24..103, y 34..93.
    struct Case {
        Sprite::FillMethod method;
        bool invert;
        // The half that stays lit, as an image rectangle inside the sprite's.
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {Sprite::FillMethod::Horizontal, false, 24, 34, 63, 93},
        {Sprite::FillMethod::Horizontal, true, 64, 34, 103, 93},
        {Sprite::FillMethod::Vertical, false, 24, 64, 103, 93},
        {Sprite::FillMethod::Vertical, true, 24, 34, 103, 63},
        // Clockwise from twelve o'clock: the right half; inverted, the left.
        {Sprite::FillMethod::Radial360, false, 64, 34, 103, 93},
        {Sprite::FillMethod::Radial360, true, 24, 34, 63, 93},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 2 + (c.invert ? 1 : 0));
        Restart();
        DeviceScreen::Current().SetSize(kSize, kSize);
        Sprite& sprite = runtime().CreateObject("Gauge", &Canvas()).Add<Sprite>();
        sprite.width = 80;
        sprite.height = 60;
        sprite.fillMethod = c.method;
        sprite.SetFillInvert(c.invert);
        sprite.SetFillAmount(0.5f);
        Draw();
        const int half = 40 * 60;
        const int inside = Lit(c.x0 + 1, c.y0 + 1, c.x1 - 1, c.y1 - 1);
        const int whole = Lit(24, 34, 103, 93);
        EXPECT_GE(inside, (c.x1 - c.x0 - 1) * (c.y1 - c.y0 - 1) - 2);
        EXPECT_NEAR(whole, half, 90);
        EXPECT_EQ(Lit(0, 0, 127, 127) - whole, 0) << "ink outside the sprite";
    }
}

TEST_F(GlRendererTest, SpriteIsDrawnWithItsImageTintAndAlpha) {
    Sprite& sprite = SwatchFromFile(Colour(1, 1, 0));
    sprite.colour = Colour(1, 0.5f, 1);
    sprite.SetAlpha(0.5f);
    Draw();
    EXPECT_TRUE(Near(Pixel(64, 64), Colour(0.5f, 0.25f, 0.0f))) << Describe(Pixel(64, 64));
}

TEST_F(GlRendererTest, BadImageIsDrawnAsTheVisiblePlaceholder) {
    std::filesystem::create_directories(assets.Path() / "Textures");
    std::ofstream(assets.Path() / "Textures" / "broken.png") << "not a png";
    ReadTexturesFromAssets();
    Sprite& sprite = runtime().CreateObject("Broken", &Canvas()).Add<Sprite>();
    sprite.image = "broken";
    Draw();
    Draw();
    int magenta = 0;
    for (int y = 20; y < 108; ++y) {
        for (int x = 20; x < 108; ++x)
            magenta += Near(Pixel(x, y), Colour(1, 0, 1), 0.1f) ? 1 : 0;
    }
    EXPECT_GT(magenta, 2000);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(GlRendererTest, LabelPutsInkInsideItsRectangleAndNoneOutside) {
    struct Case {
        const char* text;
        float maxWidth;
    };
    // The second is far too long for its box and is drawn smaller to fit.
    for (const Case& c :
         {Case{"Score 42", 100.0f}, Case{"A much longer caption than fits", 100.0f}}) {
        SCOPED_TRACE(c.text);
        Restart();
        DeviceScreen::Current().SetSize(kSize, kSize);
        Label& label = runtime().CreateObject("Score", &Canvas()).Add<Label>();
        label.text = c.text;
        label.fontSize = 24.0f;
        label.maxWidth = c.maxWidth;
        Draw();
        // The box: 100 x 24 around the centre, x 14..113, y 52..75.
        const int inside = Lit(14, 52, 113, 75, 0.3f);
        EXPECT_GT(inside, 60);
        EXPECT_EQ(Lit(0, 0, 127, 127, 0.3f) - inside, 0) << "ink outside the label's box";
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// The atlas holds glyphs at a large size; a label drawn several times smaller (the viewer's
// halves of the screen draw the whole UI at a quarter) must lose neither the strokes that fall
// between the texels it samples nor the glyphs narrower than a pixel.
TEST_F(GlRendererTest, ASmallLabelKeepsEveryStroke) {
    for (const float size : {6.0f, 8.0f, 10.0f, 12.0f}) {
        SCOPED_TRACE("font size " + std::to_string(size));
        Restart();
        DeviceScreen::Current().SetSize(kSize, kSize);
        Label& label = runtime().CreateObject("Hint", &Canvas()).Add<Label>();
        label.text = "l l l l l l l l l l";
        label.fontSize = size;
        Draw();
        // The strokes as the runs of inked columns across the label's rows.
        int strokes = 0;
        bool inStroke = false;
        for (int x = 0; x < kSize; ++x) {
            float ink = 0.0f;
            for (int y = 64 - static_cast<int>(size); y <= 64 + static_cast<int>(size); ++y)
                ink = std::max(ink, Brightness(Pixel(x, y)));
            const bool inked = ink > 0.15f;
            if (inked && !inStroke) ++strokes;
            inStroke = inked;
        }
        EXPECT_EQ(strokes, 10);
    }
}

TEST_F(GlRendererTest, ShownLineCrossesThePixelsBetweenItsPointsAndAHiddenOneDoesNot) {
    Camera();
    TwoPointLine& line = runtime().CreateObject("Web line").Add<TwoPointLine>();
    // From the left third to the right third of the view, along its middle row.
    line.SetPoint(0, {-1.0f, 0.0f, 5.0f});
    line.SetPoint(1, {1.0f, 0.0f, 5.0f});
    line.width = 0.08f;
    line.colour = Colour(1, 1, 1);
    Draw();
    const Vector3 a = runtime().FindFirst<ViewCamera>()->WorldToViewportPoint(line.start);
    const Vector3 b = runtime().FindFirst<ViewCamera>()->WorldToViewportPoint(line.end);
    const int x0 = static_cast<int>(a.x * kSize) + 2, x1 = static_cast<int>(b.x * kSize) - 2;
    ASSERT_LT(x0, x1);
    for (int x = x0; x <= x1; ++x)
        EXPECT_GT(Brightness(Pixel(x, 64)), 0.5f) << x;
    EXPECT_EQ(Lit(0, 0, 127, 50), 0);
    EXPECT_EQ(Lit(x1 + 4, 0, 127, 127), 0);
    line.SetShown(false);
    Draw();
    EXPECT_EQ(Lit(0, 0, 127, 127), 0);
}

TEST_F(GlRendererTest, MissingFontIsOneErrorAndTheBuiltInFontStillWrites) {
    renderer_ = std::make_unique<GlRenderer>("/nowhere/NoSuchFont.ttf");
    EXPECT_TRUE(renderer_->Font().UsesBuiltInFont());
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nowhere/NoSuchFont.ttf"), std::string::npos);
    Label& label = runtime().CreateObject("Caption", &Canvas()).Add<Label>();
    label.text = "Hello";
    label.fontSize = 24.0f;
    Draw();
    EXPECT_GT(Lit(0, 40, 127, 88, 0.3f), 40);
}

TEST_F(GlRendererTest, TheFontRastersTheSameAtlasAgainAfterGivingItsPixelsBack) {
    FontAtlas font;
    ASSERT_TRUE(font.Load(FontAtlas::DefaultFontFile()));
    const size_t size = static_cast<size_t>(font.Width()) * static_cast<size_t>(font.Height());
    const std::vector<unsigned char> first(font.Coverage(), font.Coverage() + size);
    font.DiscardCoverage();
    ASSERT_NE(font.Coverage(), nullptr);
    EXPECT_EQ(std::vector<unsigned char>(font.Coverage(), font.Coverage() + size), first);
}

TEST_F(GlRendererTest, TheUiFontIsDejaVuSans) {
    EXPECT_FALSE(renderer().Font().UsesBuiltInFont());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace silkline::testing

#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/opengl/GlRenderer.h"
#include "platform/screen/DeviceScreen.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {

// A platform test that draws: a hidden SDL window with an OpenGL 3.3 core context (SDL's
// offscreen driver, so no display is needed) shared by the tests of a suite, a renderer, and the
// pixels of the last frame. A machine without GL fails these tests rather than skipping them.
class DrawingTest : public PlatformTest {
protected:
    static constexpr int kSize = 128;

    static void SetUpTestSuite() { OpenWindow(kSize, kSize); }
    // The window that every test of the suite draws into; a suite that takes larger pictures
    // opens a larger one from a SetUpTestSuite of its own.
    static void OpenWindow(int width, int height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("drawing test", 0, 0, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) error_ = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    }
    static void TearDownTestSuite() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }

    void SetUp() override {
        ASSERT_TRUE(context_) << "no GL context: " << error_;
        SDL_GL_MakeCurrent(window_, context_);
        DeviceScreen::Current().SetSize(kSize, kSize);
    }
    void TearDown() override {
        renderer_.reset();
        PlatformTest::TearDown();
    }

    GlRenderer& renderer() {
        if (!renderer_) renderer_ = std::make_unique<GlRenderer>();
        return *renderer_;
    }
    // Draws the scene as the frame's Draw step would and keeps its pixels.
    void Draw() { Capture(kSize, kSize); }
    // The same in a window of another size (at most the suite's window), which the screen takes
    // too, so that the canvases lay out for it.
    void DrawWindow(int width, int height) {
        DeviceScreen::Current().SetSize(width, height);
        Capture(width, height);
    }
    // Of the last picture, x from the left, y from the top.
    Colour Pixel(int x, int y) const {
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
        return {pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f, 1.0f};
    }
    static bool Near(const Colour& a, const Colour& b, float tolerance = 0.04f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static float Brightness(const Colour& c) { return (c.r + c.g + c.b) / 3.0f; }
    static std::string Describe(const Colour& c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
               ")";
    }

    void Capture(int width, int height) {
        renderer().Render(runtime(), width, height);
        pixels_ = GlRenderer::ReadPixels(width, height);
        width_ = width;
        height_ = height;
    }

    std::unique_ptr<GlRenderer> renderer_;
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;

    static inline SDL_Window* window_ = nullptr;
    static inline SDL_GLContext context_ = nullptr;
    static inline std::string error_;
};

}  // namespace silkline::testing

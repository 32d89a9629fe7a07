/*
 * Draws images and the gaze's mark over a finished camera picture, through the shared batch and in
 * pixels. The ring is computed once in the constructor; the frame and lens images are computed
 * pixel by pixel on first use, kept with the settings they were made for and remade when those
 * differ. Cover stretches such an image over the whole viewport. Each draw opens and ends its own
 * pass on the batch, so none may be called while another pass on it is still open.
 */
#include "platform/opengl/ViewOverlays.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/opengl/GlTextureCache.h"
#include "platform/opengl/QuadBatch.h"
#include "platform/render/ViewCamera.h"
#include "platform/viewer/GazeInputSystem.h"
#include "platform/viewer/ViewFrameEffect.h"

namespace silkline {

namespace {

// Overlay images are smooth gradients: this many pixels across is plenty, stretched.
constexpr int kOverlayWidth = 256;
// Where the lens's opening ends, as a share of the eye's shorter side from its centre, and how
// soft its edge is.
constexpr float kLensRadius = 0.49f;
constexpr float kLensSoftness = 0.05f;
constexpr int kReticleSize = 64;
// The reticle's size, as a share of the eye's height: resting, and on something pressable.
constexpr float kReticleIdle = 0.02f;
constexpr float kReticleOnTarget = 0.06f;

// Clamping comes first so the cast cannot wrap: 1.2 gives 255, -0.1 gives 0 and 0.5 gives 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

TextureImage Made(const char* name, int width, int height, const std::vector<uint8_t>& rgba) {
    TextureImage image(name, width, height, rgba);
    // Clamping keeps the edge pixels of a stretched image from blending with those of the opposite
    // edge.
    image.wrap = TextureImage::Wrap::Clamp;
    return image;
}

}  // namespace

ViewOverlays::ViewOverlays(GlTextureCache& textures, QuadBatch& batch)
    : textures_(textures), batch_(batch) {
    // A ring, anti-aliased: white where the ring is, clear elsewhere.
    std::vector<uint8_t> ring(static_cast<size_t>(kReticleSize * kReticleSize) * 4u);
    for (int y = 0; y < kReticleSize; ++y) {
        for (int x = 0; x < kReticleSize; ++x) {
            // Pixel centres are mapped to -1..1 across the image: column 0 lies at about -0.98 and
            // column 63 at about 0.98.
            const float dx = (static_cast<float>(x) + 0.5f) / kReticleSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kReticleSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Coverage is full at radius 0.75 and reaches 0 at 0.1 to either side, so the ring
            // spans 0.65 to 0.85; at 0.8 it is one half.
            const float coverage = std::clamp(1.0f - std::fabs(r - 0.75f) * 10.0f, 0.0f, 1.0f);
            uint8_t* px = &ring[static_cast<size_t>(y * kReticleSize + x) * 4u];
            // Clear pixels are white as well, so filtering across the ring's edge does not darken
            // it.
            px[0] = px[1] = px[2] = 255;
            px[3] = Byte(coverage);
        }
    }
    reticle_ = std::make_unique<TextureImage>(Made("reticle", kReticleSize, kReticleSize, ring));
}

ViewOverlays::~ViewOverlays() = default;

void ViewOverlays::Cover(const TextureImage& image, int width, int height) {
    batch_.BeginPixels(width, height);
    batch_.SetTexture(textures_.Get(&image));
    batch_.Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), Colour::White());
    batch_.End();
}

void ViewOverlays::DrawFrame(const ViewFrameEffect& frame, int width, int height) {
    // Besides having nothing to show, a height of 0 would be divided by in the aspect.
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The aspect has a tolerance, so a resize that barely alters the shape keeps the image; the
    // effect's own settings are compared exactly.
    if (!frame_ || std::fabs(aspect - frameAspect_) > 0.01f || frame.border != frameBorder_ ||
        frame.fade != frameFade_ || !(frame.colour == frameColour_)) {
        const int w = kOverlayWidth;
        // The height follows the view's shape to keep the image's pixels nearly square: an aspect
        // of 2 gives 256 x 128. The floor of 16 matters for extremely wide views.
        const int h = std::max(16, static_cast<int>(std::lround(kOverlayWidth / aspect)));
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h) * 4u);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                uint8_t* px = &rgba[static_cast<size_t>(y * w + x) * 4u];
                px[0] = Byte(frame.colour.r);
                px[1] = Byte(frame.colour.g);
                px[2] = Byte(frame.colour.b);
                // The colour is the same everywhere; the effect's shape is in the alpha alone.
                px[3] = Byte(frame.CoverageAt(u, v, aspect));
            }
        }
        if (frame_) {
            // The existing image object is refilled, so the texture cache is still asked for the
            // same address.
            frame_->SetPixels(w, h, std::move(rgba));
        } else {
            frame_ = std::make_unique<TextureImage>(Made("view frame", w, h, rgba));
        }
        frameAspect_ = aspect;
        frameBorder_ = frame.border;
        frameFade_ = frame.fade;
        frameColour_ = frame.colour;
    }
    Cover(*frame_, width, height);
}

void ViewOverlays::DrawLens(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The radius and softness are constants, so the aspect is all that the lens image depends on.
    if (!lens_ || std::fabs(aspect - lensAspect_) > 0.01f) {
        const int h = kOverlayWidth;
        // Here the height is fixed and the width follows, so an aspect of 0.5 gives 128 x 256.
        const int w = std::max(16, static_cast<int>(std::lround(kOverlayWidth * aspect)));
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h) * 4u);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Distance from the eye's centre in units of its shorter side: a round opening
                // that fits the eye's half, so the two lenses meet in the middle.
                const float shorter = std::min(aspect, 1.0f);
                // With an aspect of 0.8, dx runs to 0.5 at the sides and dy to 0.625 at top and
                // bottom, so a radius of 0.49 nearly touches the sides.
                const float dx = ((static_cast<float>(x) + 0.5f) / w - 0.5f) * aspect / shorter;
                const float dy = ((static_cast<float>(y) + 0.5f) / h - 0.5f) / shorter;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float t =
                    std::clamp((r - (kLensRadius - kLensSoftness)) / kLensSoftness, 0.0f, 1.0f);
                uint8_t* px = &rgba[static_cast<size_t>(y * w + x) * 4u];
                px[0] = px[1] = px[2] = 0;
                // This curve is flat at both ends, so the soft edge starts and stops without a
                // visible line; halfway, at t = 0.5, it gives half opacity.
                px[3] = Byte(t * t * (3.0f - 2.0f * t));
            }
        }
        if (lens_) {
            lens_->SetPixels(w, h, std::move(rgba));
        } else {
            lens_ = std::make_unique<TextureImage>(Made("viewer lens", w, h, rgba));
        }
        lensAspect_ = aspect;
    }
    Cover(*lens_, width, height);
}

void ViewOverlays::DrawReticle(const Runtime& runtime, const ViewCamera& camera, int width,
                               int height) {
    const GazeInputSystem* gaze = GazeInputSystem::LookingThrough(runtime, camera);
    if (!gaze) return;
    // Never so small that it is lost in a small window.
    const bool onTarget = static_cast<bool>(gaze->Target());
    // At a height of 1000 the shares give 20 pixels resting and 60 on a target; at 200 they give 4
    // and 12, which the minimums raise to 6 and 14.
    const float size =
        std::max(onTarget ? 14.0f : 6.0f,
                 static_cast<float>(height) * (onTarget ? kReticleOnTarget : kReticleIdle));
    const float cx = static_cast<float>(width) * 0.5f, cy = static_cast<float>(height) * 0.5f;
    batch_.BeginPixels(width, height);
    // A dot while it rests on nothing, a ring around what it can press.
    batch_.SetTexture(onTarget ? textures_.Get(reticle_.get()) : textures_.Dot());
    batch_.Rect(cx - size * 0.5f, cy - size * 0.5f, cx + size * 0.5f, cy + size * 0.5f,
                Colour(1.0f, 1.0f, 1.0f, 0.9f));
    batch_.End();
}

}  // namespace silkline

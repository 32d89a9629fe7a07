#pragma once

#include <memory>

#include "platform/core/Colour.h"
#include "platform/render/TextureImage.h"

namespace silkline {

class GlTextureCache;
class QuadBatch;
class Runtime;
class ViewCamera;
class ViewFrameEffect;

// What is drawn over a camera's picture rather than in its world: the view frame effect over a
// plain view, and over each eye of the stereo viewer the lens's round opening and the gaze's
// reticle: a dot, which opens into a ring while the gaze rests on something it can press. The
// images are made here from the components' settings and made again only when those change.
class ViewOverlays {
public:
    ViewOverlays(GlTextureCache& textures, QuadBatch& batch);
    ~ViewOverlays();
    ViewOverlays(const ViewOverlays&) = delete;
    ViewOverlays& operator=(const ViewOverlays&) = delete;

    // Each draws into the current viewport of `width` x `height` pixels.
    void DrawFrame(const ViewFrameEffect& frame, int width, int height);
    void DrawLens(int width, int height);
    void DrawReticle(const Runtime& runtime, const ViewCamera& camera, int width, int height);

private:
    void Cover(const TextureImage& image, int width, int height);

    GlTextureCache& textures_;
    QuadBatch& batch_;
    std::unique_ptr<TextureImage> frame_;
    std::unique_ptr<TextureImage> lens_;
    std::unique_ptr<TextureImage> reticle_;
    // What the frame and lens images were last made for.
    float frameAspect_ = 0.0f;
    float frameBorder_ = -1.0f;
    float frameFade_ = -1.0f;
    Colour frameColour_;
    float lensAspect_ = 0.0f;
};

}  // namespace silkline

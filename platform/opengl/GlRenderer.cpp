#include "platform/opengl/GlRenderer.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/core/HeapTrim.h"
#include "platform/core/Runtime.h"
#include "platform/opengl/CanvasPass.h"
#include "platform/opengl/FontAtlas.h"
#include "platform/opengl/GlMeshCache.h"
#include "platform/opengl/GlTextureCache.h"
#include "platform/opengl/QuadBatch.h"
#include "platform/opengl/WorldPass.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/viewer/StereoViewer.h"

namespace silkline {

namespace {

// Buffers of meshes and images that are gone are given back this often.
constexpr unsigned int kCollectEveryFrames = 120;
// After a scene change, the frames the new scene has to draw what it shows before the textures
// it has not drawn go: the images of the scene before, which the library keeps, would otherwise
// keep their textures for the rest of the session. What the new scene shows later (a panel
// opened after a while) is uploaded again when it is first drawn.
constexpr unsigned int kSceneSettleFrames = 120;
constexpr unsigned int kTrimAfterFrames = 30;

bool InStereo(const Runtime& runtime) {
    for (const ViewCamera* camera : runtime.FindAll<ViewCamera>()) {
        if (camera->IsActiveAndEnabled() && StereoViewer::On(*camera)) return true;
    }
    return false;
}

}  // namespace

GlRenderer::GlRenderer(const std::filesystem::path& fontFile)
    : font_(std::make_unique<FontAtlas>()),
      textures_(std::make_unique<GlTextureCache>()),
      meshes_(std::make_unique<GlMeshCache>()),
      batch_(std::make_unique<QuadBatch>()) {
    font_->Load(fontFile.empty() ? FontAtlas::DefaultFontFile() : fontFile);
    world_ = std::make_unique<WorldPass>(*meshes_, *textures_, *batch_);
    canvas_ = std::make_unique<CanvasPass>(*textures_, *batch_, *font_);
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::IsValid() const {
    return batch_->IsValid() && world_->IsValid();
}

void GlRenderer::Render(Runtime& runtime, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (runtime.ScenesBuilt() != scenesSeen_) {
        scenesSeen_ = runtime.ScenesBuilt();
        textures_->BeginWatch();
        releaseAt_ = frames_ + kSceneSettleFrames;
        if (releaseAt_ == 0) releaseAt_ = 1;
    }
    world_->Draw(runtime, width, height);
    if (InStereo(runtime)) {
        // In the viewer each eye sees the screen's UI in its own half, as a phone app made for
        // a viewer lays it out twice.
        const int half = width / 2;
        const CanvasLayout layout = CanvasLayout::Build(runtime, half, height);
        for (int origin : {0, width - half}) {
            canvas_->Begin(half, height, origin);
            canvas_->Draw(layout);
            canvas_->End();
        }
        glViewport(0, 0, width, height);
    } else {
        const CanvasLayout layout = CanvasLayout::Build(runtime, width, height);
        canvas_->Begin(width, height);
        canvas_->Draw(layout);
        canvas_->End();
    }
    if (++frames_ % kCollectEveryFrames == 0) {
        textures_->Collect();
        meshes_->Collect();
    }
    if (frames_ == releaseAt_) {
        releaseAt_ = 0;
        meshes_->Collect();
        // The GL's copies of those images are the largest thing the old scene leaves behind. The
        // driver frees them once the frames that drew them are done, so the heap is trimmed a
        // little later.
        if (textures_->ReleaseUndrawn() > 0) trimAt_ = frames_ + kTrimAfterFrames;
    }
    if (frames_ == trimAt_) {
        trimAt_ = 0;
        HeapTrim::ReturnFreePages();
    }
}

size_t GlRenderer::MeshPartsDrawn() const {
    return world_->MeshPartsDrawn();
}

void GlRenderer::BeginOverlay(int width, int height) {
    canvas_->Begin(width, height);
}

void GlRenderer::EndOverlay() {
    canvas_->End();
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0) return pixels;
    const size_t row = static_cast<size_t>(width) * 4u;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    pixels.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

}  // namespace silkline

#pragma once

#include <memory>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/opengl/GlProgram.h"
#include "platform/render/Matrix4.h"

namespace silkline {

class GlMeshCache;
class GlTextureCache;
class QuadBatch;
class Runtime;
class ViewCamera;
class ViewOverlays;

// Draws the 3D scene: every active camera in the order of its depth, into its viewport
// rectangle. Opaque surfaces first, in any order, with the depth test; then transparent and
// additive surfaces, lines and particles by sorting layer, sorting order and distance, far to
// near, over them. Lit materials take the scene's light; fogged ones its fog.
//
// A camera with an active stereo viewer on its object is drawn twice side by side, once from
// each eye, each behind the viewer's lens and with the gaze's reticle; any other camera gets its
// view frame effect, when it has an active one, over its picture.
class WorldPass {
public:
    WorldPass(GlMeshCache& meshes, GlTextureCache& textures, QuadBatch& batch);
    ~WorldPass();

    bool IsValid() const { return program_.IsValid(); }
    void Draw(Runtime& runtime, int width, int height);
    // Mesh parts drawn in the last frame, over all cameras (what the view's culling left).
    size_t MeshPartsDrawn() const { return meshPartsDrawn_; }

private:
    // One picture of a camera: where it goes in the window (pixels from the bottom left) and
    // where it is seen from.
    struct View {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        Matrix4 viewProjection;
        Vector3 eye;
        Vector3 right;
        Vector3 up;
    };

    void DrawCamera(Runtime& runtime, const ViewCamera& camera, const View& view);

    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    QuadBatch& batch_;
    GlProgram program_;
    std::unique_ptr<ViewOverlays> overlays_;
    size_t meshPartsDrawn_ = 0;
};

}  // namespace silkline

#pragma once

#include <vector>

#include "platform/opengl/GlProgram.h"

namespace silkline {

class GlMeshCache;
class GlTextureCache;
class QuadBatch;
class Runtime;
class ViewCamera;

// Draws the 3D scene: every active camera in the order of its depth, into its viewport
// rectangle. Opaque surfaces first, in any order, with the depth test; then transparent and
// additive surfaces, lines and particles by sorting layer, sorting order and distance, far to
// near, over them. Lit materials take the scene's light; fogged ones its fog.
class WorldPass {
public:
    WorldPass(GlMeshCache& meshes, GlTextureCache& textures, QuadBatch& batch);

    bool IsValid() const { return program_.IsValid(); }
    void Draw(Runtime& runtime, int width, int height);

private:
    void DrawCamera(Runtime& runtime, const ViewCamera& camera, int width, int height);

    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    QuadBatch& batch_;
    GlProgram program_;
};

}  // namespace silkline

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace silkline {

class CanvasPass;
class FontAtlas;
class GlMeshCache;
class GlTextureCache;
class QuadBatch;
class Runtime;
class WorldPass;

// Draws a runtime's scene with OpenGL 3.3 core: the 3D view of its cameras, then its
// screen-space UI. Made and used on the thread whose GL context is current, with functions
// loaded through libepoxy; a headless run never makes one.
//
// The host calls Render in the frame's Draw step, may draw overlays of its own through Canvas()
// between BeginOverlay and EndOverlay, and reads the image back with ReadPixels.
class GlRenderer {
public:
    // Loads the font (FontAtlas::DefaultFontFile() when no file is given).
    explicit GlRenderer(const std::filesystem::path& fontFile = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders could not be built (each failure logged once).
    bool IsValid() const;

    // The whole scene into the current framebuffer of `width` x `height` pixels.
    void Render(Runtime& runtime, int width, int height);

    void BeginOverlay(int width, int height);
    CanvasPass& Canvas() { return *canvas_; }
    void EndOverlay();

    FontAtlas& Font() { return *font_; }
    // Mesh parts the last Render drew, after culling what no camera sees.
    size_t MeshPartsDrawn() const;
    GlTextureCache& Textures() { return *textures_; }

    // The framebuffer's pixels as RGBA, rows from the top, fully opaque.
    static std::vector<uint8_t> ReadPixels(int width, int height);

private:
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<QuadBatch> batch_;
    std::unique_ptr<WorldPass> world_;
    std::unique_ptr<CanvasPass> canvas_;
    unsigned int frames_ = 0;
    uint64_t scenesSeen_ = 0;
    // The frame at which the textures of the scenes before the current one go; 0 for none.
    unsigned int releaseAt_ = 0;
    // The frame at which the heap gives back what those textures held; 0 for none.
    unsigned int trimAt_ = 0;
};

}  // namespace silkline

#pragma once

#include <vector>

#include "platform/core/Colour.h"
#include "platform/opengl/FontAtlas.h"

namespace silkline {

class CanvasLayout;
class GlTextureCache;
class Label;
class QuadBatch;
class Sprite;

// Draws the screen-space UI of a CanvasLayout over the 3D view, in its order, with alpha:
// sprites with their image, tint, opacity and fill (horizontal, vertical or round, inverted or
// not), and labels in the UI font. The host draws its own overlays through DrawText and
// DrawRect afterwards.
class CanvasPass {
public:
    enum class Align { Left, Centre, Right };

    CanvasPass(GlTextureCache& textures, QuadBatch& batch, FontAtlas& font);
    ~CanvasPass();
    CanvasPass(const CanvasPass&) = delete;
    CanvasPass& operator=(const CanvasPass&) = delete;

    // Starts drawing in pixels of a window this size (y down from the top left); a picture
    // `originX` pixels from the window's left edge (one eye of a stereo view) draws there.
    void Begin(int width, int height, int originX = 0);
    void Draw(const CanvasLayout& layout);
    void End();

    // A line of text vertically centred on y, `height` pixels high, placed by `align` against x;
    // when `maxWidth` > 0 a wider text is drawn smaller to fit.
    void DrawText(std::string_view text, float x, float y, float height, const Colour& colour,
                  Align align = Align::Centre, float maxWidth = 0.0f);
    // A rectangle in one colour, or with a texture (rows from the top).
    void DrawRect(float x0, float y0, float x1, float y1, const Colour& colour,
                  unsigned int texture = 0);
    float MeasureText(std::string_view text, float height) const;

    // Re-uploads the font after it was loaded again.
    void RefreshFont();

private:
    void DrawSprite(const Sprite& sprite, float cx, float cy, float width, float height);
    void DrawLabel(const Label& label, float cx, float cy, float scale, float maxWidth);

    GlTextureCache& textures_;
    QuadBatch& batch_;
    FontAtlas& font_;
    unsigned int fontTexture_ = 0;
    std::vector<FontAtlas::GlyphQuad> glyphs_;
};

}  // namespace silkline

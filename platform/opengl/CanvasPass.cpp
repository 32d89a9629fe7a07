/*
 * Turns a canvas layout, and the text and rectangles a host adds, into textured geometry in a
 * shared batch, in pixels with y down. Drawing belongs between Begin and End. Each drawing method
 * sets the blend mode and texture before it adds shapes, because the previous item may have left
 * others. Labels go through DrawText, which lays out glyphs from the font atlas. The pass owns the
 * font's texture, so the GL context must be current when it is built, refreshed and destroyed.
 */
#include "platform/opengl/CanvasPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/opengl/GlTextureCache.h"
#include "platform/opengl/QuadBatch.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace silkline {

namespace {

QuadBatch::Vertex At(float x, float y, float u, float v, const Colour& c) {
    return {x, y, 0.0f, u, v, c.r, c.g, c.b, c.a};
}

// Grows the span a0..a1 about its middle to at least one pixel, and its texture span t0..t1 with
// it at the same texels per pixel.
void Widen(float& a0, float& a1, float& t0, float& t1) {
    const float size = a1 - a0;
    // An empty span is left alone, which also keeps the division below from dividing by zero. A
    // span of 0.5 pixels with a texture span of 0.01 grows by 0.25 pixels and 0.005 at each end,
    // to 1 pixel and 0.02.
    if (size >= 1.0f || size <= 0.0f) return;
    const float grow = (1.0f - size) * 0.5f;
    const float texels = (t1 - t0) / size * grow;
    a0 -= grow;
    a1 += grow;
    t0 -= texels;
    t1 += texels;
}

}  // namespace

CanvasPass::CanvasPass(GlTextureCache& textures, QuadBatch& batch, FontAtlas& font)
    : textures_(textures), batch_(batch), font_(font) {
    RefreshFont();
}

CanvasPass::~CanvasPass() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

void CanvasPass::RefreshFont() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    // Coverage rasterises the glyphs again if they were given back. Without any coverage the
    // texture stays 0, and DrawText then draws nothing.
    fontTexture_ = font_.Coverage()
                       ? GlTextureCache::UploadCoverage(font_.Width(), font_.Height(),
                                                        font_.Coverage(), FontAtlas::kMipLevels)
                       : 0;
    // Comes after the upload, because it frees the pixels the upload reads.
    font_.DiscardCoverage();
}

void CanvasPass::Begin(int width, int height, int originX) {
    // With no depth test, items cover one another purely in the order they are drawn.
    glDisable(GL_DEPTH_TEST);
    // The origin moves the viewport alone; drawing coordinates still start at 0, so one layout
    // serves either eye.
    glViewport(originX, 0, width, height);
    batch_.BeginPixels(width, height);
}

void CanvasPass::End() {
    batch_.End();
}

void CanvasPass::Draw(const CanvasLayout& layout) {
    for (const CanvasLayout::Item& item : layout.Items()) {
        if (const Sprite* sprite = item.AsSprite()) {
            DrawSprite(*sprite, item.centreX, item.centreY, item.width, item.height);
        } else if (const Label* label = item.AsLabel()) {
            DrawLabel(*label, item.centreX, item.centreY, item.scale, item.width);
        }
    }
}

void CanvasPass::DrawSprite(const Sprite& sprite, float cx, float cy, float width, float height) {
    const float fill = sprite.FillAmount();
    // Past this point width and height are above zero, which the divisions in the round fill rely
    // on.
    if (fill <= 0.0f || width <= 0.0f || height <= 0.0f) return;
    Colour c = sprite.colour;
    c.a *= sprite.Alpha();
    if (c.a <= 0.0f) return;
    Ref<TextureImage> image = TextureLibrary::Current().Find(sprite.image);
    batch_.SetAdditive(false);
    batch_.SetTexture(textures_.Get(image.Get()));
    const float x0 = cx - width * 0.5f, y0 = cy - height * 0.5f;
    const float x1 = cx + width * 0.5f, y1 = cy + height * 0.5f;
    const bool invert = sprite.FillInvert();
    switch (sprite.fillMethod) {
        case Sprite::FillMethod::Horizontal: {
            // From the left edge; inverted, from the right.
            const float split = invert ? x1 - width * fill : x0 + width * fill;
            // The image is cropped with the rectangle, not squeezed into it. For a sprite from x
            // 100 to 300 filled to 0.25, the split is at 150 with u 0.25; inverted, it is at 250
            // with u 0.75.
            const float u = invert ? 1.0f - fill : fill;
            if (invert) {
                batch_.Rect(split, y0, x1, y1, c, u, 0.0f, 1.0f, 1.0f);
            } else {
                batch_.Rect(x0, y0, split, y1, c, 0.0f, 0.0f, u, 1.0f);
            }
            break;
        }
        case Sprite::FillMethod::Vertical: {
            // From the bottom edge; inverted, from the top.
            const float split = invert ? y0 + height * fill : y1 - height * fill;
            // y runs down, so the bottom edge is y1. For a sprite from y 0 to 80 filled to 0.25,
            // the split is at 60 with v 0.75; inverted, it is at 20 with v 0.25.
            const float v = invert ? fill : 1.0f - fill;
            if (invert) {
                batch_.Rect(x0, y0, x1, split, c, 0.0f, 0.0f, 1.0f, v);
            } else {
                batch_.Rect(x0, split, x1, y1, c, 0.0f, v, 1.0f, 1.0f);
            }
            break;
        }
        case Sprite::FillMethod::Radial360: {
            if (fill >= 1.0f) {
                batch_.Rect(x0, y0, x1, y1, c);
                break;
            }
            // A fan from the centre, clockwise from twelve o'clock (counter-clockwise when
            // inverted), with a point at every corner it passes so that the edges stay straight.
            const float hw = width * 0.5f, hh = height * 0.5f;
            const float sign = invert ? -1.0f : 1.0f;
            auto edgePoint = [&](float angle) {
                const float dx = std::sin(angle) * sign, dy = -std::cos(angle);
                // Stretches the direction until it meets the nearer side of the rectangle. A
                // direction parallel to a pair of sides never meets them, so a huge distance takes
                // that pair out of the choice. At angle 0 the result is hh, the middle of the top
                // edge.
                const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                                         std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
                const float x = cx + dx * t, y = cy + dy * t;
                // Texture coordinates follow from the position, so the image stays still while the
                // fan opens over it.
                return At(x, y, (x - x0) / width, (y - y0) / height, c);
            };
            // The angle from twelve o'clock to the top right corner; the other three follow by
            // symmetry. A square has its corners at 45, 135, 225 and 315 degrees.
            const float corner = std::atan2(hw, hh);
            const float corners[] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
            const float end = fill * 2.0f * kPi;
            const QuadBatch::Vertex centre = At(cx, cy, 0.5f, 0.5f, c);
            float from = 0.0f;
            for (float next : corners) {
                // Half a square ends at 180 degrees: the corners at 45 and 135 each close a
                // triangle, the one at 225 stops the loop, and the last triangle runs from 135 to
                // 180.
                if (next >= end) break;
                batch_.Triangle(centre, edgePoint(from), edgePoint(next));
                from = next;
            }
            batch_.Triangle(centre, edgePoint(from), edgePoint(end));
            break;
        }
    }
}

void CanvasPass::DrawLabel(const Label& label, float cx, float cy, float scale, float maxWidth) {
    if (label.text.empty() || label.colour.a <= 0.0f) return;
    const Align align = label.alignment == Label::Alignment::Left    ? Align::Left
                        : label.alignment == Label::Alignment::Right ? Align::Right
                                                                     : Align::Centre;
    // The font size is in layout units, and the scale brings it to pixels. The item's width is the
    // limit beyond which the text shrinks.
    DrawText(label.text, cx, cy, label.fontSize * scale, label.colour, align, maxWidth);
}

float CanvasPass::MeasureText(std::string_view text, float height) const {
    return font_.Measure(text, height);
}

void CanvasPass::DrawText(std::string_view text, float x, float y, float height,
                          const Colour& colour, Align align, float maxWidth) {
    if (text.empty() || height <= 0.0f || !fontTexture_) return;
    float width = font_.Measure(text, height);
    if (maxWidth > 0.0f && width > maxWidth) {
        // Width grows in proportion to height, so there is no need to measure again: text 300 wide
        // at height 40 with a limit of 150 is drawn 20 high.
        height *= maxWidth / width;
        width = maxWidth;
    }
    // Uses the width after shrinking, so that a shrunk line still ends at x or stays centred on
    // it.
    const float left = align == Align::Left    ? x
                       : align == Align::Right ? x - width
                                               : x - width * 0.5f;
    // Layout appends, so the last text's glyphs must go first; the vector is a member so that its
    // memory is reused.
    glyphs_.clear();
    font_.Layout(text, height, left, y - height * 0.5f, glyphs_);
    batch_.SetAdditive(false);
    batch_.SetTexture(fontTexture_);
    for (FontAtlas::GlyphQuad& g : glyphs_) {
        // A glyph narrower than a pixel can fall between pixel centres and vanish; grown to a
        // pixel, it shows. The atlas's padding round each glyph is empty, so the larger
        // rectangle only takes in blank texels.
        Widen(g.x0, g.x1, g.u0, g.u1);
        Widen(g.y0, g.y1, g.v0, g.v1);
        batch_.Rect(g.x0, g.y0, g.x1, g.y1, colour, g.u0, g.v0, g.u1, g.v1);
    }
}

void CanvasPass::DrawRect(float x0, float y0, float x1, float y1, const Colour& colour,
                          unsigned int texture) {
    batch_.SetAdditive(false);
    // Texture 0 means none; the white one lets the colour show unchanged.
    batch_.SetTexture(texture ? texture : textures_.White());
    batch_.Rect(x0, y0, x1, y1, colour);
}

}  // namespace silkline

#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

struct ImFontAtlas;
struct ImFont;

namespace silkline {

// The UI's font: a TrueType font rasterised once into an atlas by Dear ImGui, and the layout of
// lines of text from its glyphs at any pixel size. When the font file is missing, damaged or
// unusable (FontFileCheck) the atlas holds ImGui's built-in font instead, after one error line.
//
// The atlas can be shared with an ImGui context (ImGuiAtlas) so that a debug panel draws in the
// same font.
class FontAtlas {
public:
    struct GlyphQuad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // Pixel height the glyphs are rasterised at; text is scaled from it.
    static constexpr float kRasterPixels = 64.0f;
    // Text is drawn down to an eighth of that and smaller, from halved copies of the atlas down
    // to this level. The glyphs stand apart by enough that the smallest copy, filtered, never
    // mixes in a neighbour's edge.
    static constexpr int kMipLevels = 3;
    static constexpr int kGlyphPadding = 2 << kMipLevels;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // $SILKLINE_FONT when set, else DejaVu Sans from fonts-dejavu-core.
    static std::filesystem::path DefaultFontFile();

    // Loads the font; false (with one error line naming the file) when it cannot, and the
    // built-in font is used.
    bool Load(const std::filesystem::path& file);
    bool UsesBuiltInFont() const { return builtIn_; }
    // The file's bytes once they passed the check, for whoever else draws text in this font (the
    // debug panel); empty while the built-in font is used.
    const std::vector<unsigned char>& FontData() const { return fontData_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // One byte a pixel: the glyphs' coverage (drawn as white of that opacity). Rasterised again
    // if it was given back.
    const unsigned char* Coverage();
    // Gives the coverage back once the GL holds its own copy: it is the size of the whole atlas,
    // and the layout of text needs only the glyphs' rectangles.
    void DiscardCoverage();

    // Width in pixels of the line at that height.
    float Measure(std::string_view utf8, float pixelHeight) const;
    // Glyph rectangles of the line, its top left at (left, top), y down.
    void Layout(std::string_view utf8, float pixelHeight, float left, float top,
                std::vector<GlyphQuad>& out) const;

    ImFontAtlas* ImGuiAtlas() { return atlas_.get(); }

private:
    bool Build();

    std::unique_ptr<ImFontAtlas> atlas_;
    std::vector<unsigned char> fontData_;
    ImFont* font_ = nullptr;
    unsigned char* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool builtIn_ = true;
};

}  // namespace silkline

/*
 * Turns a font file, or ImGui's built-in font, into an atlas, and UTF-8 lines into widths and
 * textured rectangles. Load reads the bytes, checks them over the ranges ImGui will rasterise, and
 * only then rebuilds the atlas; when any step fails it falls back to the built-in font. Build
 * refreshes the pixels and size that a GL texture is filled from. Measure and Layout decode and
 * advance alike, so a measured width matches the line that is laid out.
 */
#include "platform/opengl/FontAtlas.h"

#include <imgui.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/opengl/FontFileCheck.h"

namespace silkline {

namespace {

// Latin with its supplement, the general punctuation (dashes, quotes, the ellipsis), and the
// euro sign.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// Decodes one UTF-8 character; a broken sequence reads as U+FFFD and skips one byte, so that bad
// text shows as such instead of swallowing what follows.
unsigned int NextCodepoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    int length = first < 0x80           ? 1
                 : (first >> 5) == 0x6  ? 2
                 : (first >> 4) == 0xE  ? 3
                 : (first >> 3) == 0x1E ? 4
                                        : 0;
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The lead byte keeps its low bits and each later byte adds six: E2 82 AC gives 0x2, then
    // 0x82, then 0x20AC, the euro sign.
    unsigned int code = length == 1 ? first : first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(length);
    return code;
}

bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
              std::string& reason) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        reason = error.message();
        return false;
    }
    // An empty file would leave nothing to check, and the upper limit of 64 MiB bounds the buffer
    // that is allocated before anything is read.
    if (size == 0 || size > 64u * 1024u * 1024u) {
        reason = "not a font file of a usable size";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        reason = "it cannot be read";
        return false;
    }
    return true;
}

}  // namespace

// Starts on the built-in font, so text can be measured and laid out before Load is called.
FontAtlas::FontAtlas() : atlas_(std::make_unique<ImFontAtlas>()) {
    font_ = atlas_->AddFontDefault();
    Build();
}

// Defined here because the header only declares ImFontAtlas, and deleting it needs the whole type.
FontAtlas::~FontAtlas() = default;

std::filesystem::path FontAtlas::DefaultFontFile() {
    // A variable that is set but empty counts as unset. The path is not tested here; Load reports
    // a file it cannot read.
    if (const char* configured = std::getenv("SILKLINE_FONT")) {
        if (*configured) return configured;
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// A failed Load also drops a font that an earlier call loaded. Either way the glyph rectangles
// change, so a texture made from the old atlas no longer fits them.
bool FontAtlas::Load(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes;
    std::string reason;
    bool usable = ReadFile(file, bytes, reason);
    if (usable) {
        // ImGui's rasteriser trusts the file: a damaged one would crash it or make it assert.
        std::vector<FontFileCheck::Range> ranges;
        for (const ImWchar* range = kRanges; range[0] != 0; range += 2)
            ranges.emplace_back(range[0], range[1]);
        usable = FontFileCheck::Check(bytes, ranges, reason);
    }
    if (usable) {
        // The atlas keeps a pointer into these bytes and does not own them, so fontData_ must stay
        // unchanged until the atlas is cleared. Coverage may rasterise from them again long after
        // Load.
        fontData_ = std::move(bytes);
        atlas_->Clear();
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        // Text is drawn at or below the raster size, so finer columns would add nothing; one
        // texel a pixel both ways also lets the halved copies follow the true scale.
        config.OversampleH = 1;
        config.OversampleV = 1;
        font_ = atlas_->AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()),
                                             kRasterPixels, &config, kRanges);
        usable = font_ && Build();
        if (!usable) reason = "its glyphs could not be rasterised";
    }
    if (!usable) {
        Log::Error(Log::Escape("Font file '" + file.string() + "' could not be loaded (" + reason +
                               "): labels use the built-in font"));
        atlas_->Clear();
        fontData_.clear();
        font_ = atlas_->AddFontDefault();
        Build();
        builtIn_ = true;
        return false;
    }
    builtIn_ = false;
    return true;
}

bool FontAtlas::Build() {
    pixels_ = nullptr;
    // Zero sizes after a failed build also keep Coverage from asking for pixels.
    width_ = height_ = 0;
    // ImGui reads the padding while it packs, so it is set before Build. It is 16 texels, which
    // leaves 2 in the copy an eighth of the size.
    atlas_->TexGlyphPadding = kGlyphPadding;
    if (!atlas_->Build()) return false;
    atlas_->GetTexDataAsAlpha8(&pixels_, &width_, &height_);
    return pixels_ != nullptr;
}

const unsigned char* FontAtlas::Coverage() {
    // ImGui rasterises the same atlas again, glyph for glyph where it was.
    if (!pixels_ && width_ > 0) atlas_->GetTexDataAsAlpha8(&pixels_, &width_, &height_);
    return pixels_;
}

// Pointers that Coverage returned before are invalid from here on. The size stays, which is how
// Coverage knows there is an atlas to rasterise again.
void FontAtlas::DiscardCoverage() {
    atlas_->ClearTexData();
    pixels_ = nullptr;
}

float FontAtlas::Measure(std::string_view utf8, float pixelHeight) const {
    if (!font_ || utf8.empty()) return 0.0f;
    // Glyph metrics are in raster pixels: at 16 pixels high from a 64 pixel raster the scale is
    // 0.25, and an advance of 40 adds 10.
    const float scale = pixelHeight / font_->FontSize;
    float width = 0.0f;
    for (size_t at = 0; at < utf8.size();) {
        const unsigned int code = NextCodepoint(utf8, at);
        if (code == '\n' || code == '\r') continue;
        const ImFontGlyph* glyph =
            font_->FindGlyph(static_cast<ImWchar>(code <= 0xFFFF ? code : '?'));
        if (glyph) width += glyph->AdvanceX * scale;
    }
    return width;
}

// Appends to `out` without clearing it, so several lines can share one list. Line breaks are
// skipped, not followed.
void FontAtlas::Layout(std::string_view utf8, float pixelHeight, float left, float top,
                       std::vector<GlyphQuad>& out) const {
    if (!font_) return;
    const float scale = pixelHeight / font_->FontSize;
    float pen = left;
    for (size_t at = 0; at < utf8.size();) {
        const unsigned int code = NextCodepoint(utf8, at);
        if (code == '\n' || code == '\r') continue;
        const ImFontGlyph* glyph =
            font_->FindGlyph(static_cast<ImWchar>(code <= 0xFFFF ? code : '?'));
        if (!glyph) continue;
        // A space has no rectangle but still moves the pen below.
        if (glyph->Visible) {
            out.push_back({pen + glyph->X0 * scale, top + glyph->Y0 * scale,
                           pen + glyph->X1 * scale, top + glyph->Y1 * scale, glyph->U0, glyph->V0,
                           glyph->U1, glyph->V1});
        }
        pen += glyph->AdvanceX * scale;
    }
}

}  // namespace silkline

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace silkline {

// Whether a TrueType font file is safe to hand to Dear ImGui's rasteriser (stb_truetype), which
// trusts every offset and count in the file: a font cut short or with a bad table offset makes
// it read outside the file, and a few malformed structures make it assert. The check walks what
// the rasteriser will walk for the given code points, with every read bounded by the table (or
// glyph) it belongs to: the table directory, the tables it uses, the character map's lookups of
// each code point the same way the rasteriser does them, the metrics, and every glyph those
// lookups reach (outlines point by point, compound glyphs with their components).
//
// Only TrueType outlines (a glyf table) are taken; fonts with CFF outlines are refused.
class FontFileCheck {
public:
    // Code points from `first` to `last`, both included.
    using Range = std::pair<uint32_t, uint32_t>;

    // True when the file is safe; otherwise false, and `reason` says what is wrong.
    static bool Check(std::span<const uint8_t> bytes, std::span<const Range> codePoints,
                      std::string& reason);
};

}  // namespace silkline

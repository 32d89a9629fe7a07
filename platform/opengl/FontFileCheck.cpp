/*
 * Decides whether ImGui's rasteriser can load a TrueType file for given code points without
 * reading outside its tables or hitting an assert. Check hands the bytes to a Checker, which works
 * from the outside in: the font's start, the table directory, the header values, the character
 * map, then each glyph's outline. Later steps use bounds and counts that earlier ones established,
 * so their order matters. The first failure leaves its reason in the caller's string and ends the
 * run. Outlines are kept by glyph number, so a component shared by many glyphs is worked out once.
 */
#include "platform/opengl/FontFileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace silkline {

namespace {

// Compound glyphs may nest; the rasteriser follows them by recursion.
constexpr int kMaxComponentDepth = 8;
// A glyph's box may be this many times the font's line height each way; the atlas is rasterised
// at a fixed height, so a larger box would only ask it for a huge bitmap.
constexpr int kMaxBoxPerHeight = 4;

// A byte range in the file, with `end` just past the last byte. 64 bits hold the sum of a 32-bit
// offset and length: 0xFFFFFFF0 + 0x20 stays above the file's size instead of wrapping round to
// 0x10.
struct Table {
    uint64_t begin = 0;
    uint64_t end = 0;
};

// The font's bytes, read big-endian and only within a given end.
class Font {
public:
    explicit Font(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint64_t Size() const { return bytes_.size(); }

    // The readers give nothing when the value would pass `end`, or when `end` itself lies past the
    // file. Callers can therefore try offsets taken from the font and test the result.
    std::optional<uint32_t> U8(uint64_t at, uint64_t end) const {
        if (at >= end || end > bytes_.size()) return std::nullopt;
        return bytes_[at];
    }
    std::optional<uint32_t> U16(uint64_t at, uint64_t end) const {
        if (at + 2 > end || end > bytes_.size()) return std::nullopt;
        return (uint32_t{bytes_[at]} << 8) | bytes_[at + 1];
    }
    // Goes through 16 bits to bring back the sign: 0xFF38 reads as -200, not 65336.
    std::optional<int32_t> S16(uint64_t at, uint64_t end) const {
        const std::optional<uint32_t> value = U16(at, end);
        if (!value) return std::nullopt;
        return static_cast<int16_t>(static_cast<uint16_t>(*value));
    }
    std::optional<uint32_t> U32(uint64_t at, uint64_t end) const {
        if (at + 4 > end || end > bytes_.size()) return std::nullopt;
        return (uint32_t{bytes_[at]} << 24) | (uint32_t{bytes_[at + 1]} << 16) |
               (uint32_t{bytes_[at + 2]} << 8) | bytes_[at + 3];
    }
    // Bounded by the whole file, because tags are read from the font's start and its directory,
    // before any table is known.
    bool Tag(uint64_t at, const char* tag) const {
        return at + 4 <= bytes_.size() && std::memcmp(bytes_.data() + at, tag, 4) == 0;
    }

private:
    std::span<const uint8_t> bytes_;
};

// Serves a single run. It only refers to the caller's bytes and reason, so both must outlive it.
class Checker {
public:
    Checker(std::span<const uint8_t> bytes, std::string& reason) : font_(bytes), reason_(reason) {}

    // The && chain stops at the first failure, and each check may rely on those before it. Glyph 0
    // comes last and by itself: it stands in for characters the font lacks, and CheckCodePoints
    // skips it.
    bool Run(std::span<const FontFileCheck::Range> codePoints) {
        return FindFont() && FindTables() && CheckHeader() && CheckMetrics() && CheckLocations() &&
               ChooseCharacterMap() && CheckCodePoints(codePoints) && CheckGlyph(0, 0);
    }

private:
    // Returns false so that a check can report and leave in one statement.
    bool Fail(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }

    // Leaves start_ at 0 for a plain font and sets it to the first font's offset for a collection;
    // the other fonts of a collection are not looked at.
    bool FindFont() {
        static const char* const kFontTags[] = {"true", "typ1", "OTTO"};
        auto isFont = [&](uint64_t at) {
            if (at + 4 > font_.Size()) return false;
            const uint32_t tag = *font_.U32(at, font_.Size());
            if (tag == 0x31000000u || tag == 0x00010000u) return true;
            return std::any_of(std::begin(kFontTags), std::end(kFontTags),
                               [&](const char* name) { return font_.Tag(at, name); });
        };
        if (isFont(0)) return true;
        if (!font_.Tag(0, "ttcf")) return Fail("not a TrueType font");
        const std::optional<uint32_t> version = font_.U32(4, font_.Size());
        const std::optional<uint32_t> count = font_.U32(8, font_.Size());
        const std::optional<uint32_t> first = font_.U32(12, font_.Size());
        // The count is taken as signed, so 0xFFFFFFFF reads as -1 and is refused just as 0 is.
        if (!version || (*version != 0x00010000u && *version != 0x00020000u) || !count ||
            static_cast<int32_t>(*count) < 1 || !first || !isFont(*first)) {
            return Fail("a font collection without a usable first font");
        }
        start_ = *first;
        return true;
    }

    // The first record of a tag, as the rasteriser takes it; an offset of 0 counts as none.
    bool FindTables() {
        const std::optional<uint32_t> count = font_.U16(start_ + 4, font_.Size());
        // The directory is 12 bytes and then 16 for each table: ten tables need 172 bytes after
        // start_. Once this holds, `find` can dereference its reads of a record without testing
        // them.
        if (!count || start_ + 12 + 16 * uint64_t{*count} > font_.Size())
            return Fail("the table directory is cut short");
        auto find = [&](const char* tag) -> std::optional<Table> {
            for (uint32_t i = 0; i < *count; ++i) {
                const uint64_t record = start_ + 12 + 16 * uint64_t{i};
                if (!font_.Tag(record, tag)) continue;
                const uint32_t offset = *font_.U32(record + 8, font_.Size());
                const uint32_t length = *font_.U32(record + 12, font_.Size());
                if (offset == 0) return std::nullopt;
                // Table offsets count from the beginning of the file, even inside a collection, so
                // start_ is not added.
                return Table{offset, uint64_t{offset} + length};
            }
            return std::nullopt;
        };
        const std::pair<const char*, Table*> wanted[] = {
            {"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_}, {"hmtx", &hmtx_},
            {"maxp", &maxp_}, {"loca", &loca_}, {"glyf", &glyf_}};
        for (const auto& [tag, table] : wanted) {
            const std::optional<Table> found = find(tag);
            if (!found) {
                return Fail(
                    std::string("no ") + tag + " table" +
                    (std::string_view(tag) == "glyf" ? " (only TrueType outlines are used)" : ""));
            }
            // After this test every stored table ends within the file, which later checks rely on
            // when they pass its end to the readers.
            if (found->end > font_.Size())
                return Fail(std::string("its ") + tag + " table lies past the end of the file");
            *table = *found;
        }
        return true;
    }

    // Finds out whether loca entries take two bytes or four, and how many glyphs there are. A
    // count of 0 is refused because glyph 0 is looked up in every run that gets that far.
    bool CheckHeader() {
        const std::optional<uint32_t> format = font_.U16(head_.begin + 50, head_.end);
        if (!format || *format > 1) return Fail("its head table is damaged");
        longLocations_ = *format == 1;
        const std::optional<uint32_t> glyphs = font_.U16(maxp_.begin + 4, maxp_.end);
        if (!glyphs || *glyphs == 0) return Fail("its maxp table is damaged");
        glyphCount_ = *glyphs;
        return true;
    }

    bool CheckMetrics() {
        const std::optional<int32_t> ascent = font_.S16(hhea_.begin + 4, hhea_.end);
        const std::optional<int32_t> descent = font_.S16(hhea_.begin + 6, hhea_.end);
        const std::optional<uint32_t> longMetrics = font_.U16(hhea_.begin + 34, hhea_.end);
        if (!ascent || !descent || !longMetrics || *longMetrics == 0 || *ascent - *descent <= 0)
            return Fail("its hhea table is damaged");
        // Descent is normally negative: 1900 and -500 give a height of 2400 font units. The
        // rasteriser divides by this height to get its scale, so it must be above zero.
        height_ = *ascent - *descent;
        // The first glyphs have four bytes each, the remaining ones two: 100 glyphs with 80 long
        // metrics need 4 * 80 + 2 * 20 = 360 bytes. The second part is left out when there are no
        // remaining glyphs, as the unsigned subtraction would wrap.
        const uint64_t needed =
            4 * uint64_t{*longMetrics} +
            (glyphCount_ > *longMetrics ? 2 * uint64_t{glyphCount_ - *longMetrics} : 0);
        if (hmtx_.begin + needed > hmtx_.end) return Fail("its hmtx table is cut short");
        return true;
    }

    bool CheckLocations() {
        const uint64_t entry = longLocations_ ? 4 : 2;
        // There is one entry more than there are glyphs, because a glyph ends where the next one
        // starts. This lets GlyphData read entry `glyph + 1` even for the last glyph.
        if (loca_.begin + entry * (uint64_t{glyphCount_} + 1) > loca_.end)
            return Fail("its loca table is cut short");
        return true;
    }

    // Where the glyph's data lies, or nothing for an empty glyph.
    std::optional<Table> GlyphData(uint32_t glyph, bool& valid) {
        // `valid` tells the two empty results apart: it stays true for a glyph without data, such
        // as a space, and turns false for a range that runs backwards or leaves glyf. The glyph
        // must be below glyphCount_, since the reads below are dereferenced untested.
        valid = true;
        const uint64_t entry = longLocations_ ? 4 : 2;
        auto location = [&](uint32_t index) -> uint64_t {
            const uint64_t at = loca_.begin + entry * index;
            // Short entries hold half the byte offset: 150 means byte 300.
            return longLocations_ ? *font_.U32(at, loca_.end)
                                  : 2 * uint64_t{*font_.U16(at, loca_.end)};
        };
        const uint64_t first = location(glyph);
        const uint64_t next = location(glyph + 1);
        if (first == next) return std::nullopt;
        if (first > next || glyf_.begin + next > glyf_.end) {
            valid = false;
            return std::nullopt;
        }
        return Table{glyf_.begin + first, glyf_.begin + next};
    }

    bool ChooseCharacterMap() {
        const std::optional<uint32_t> count = font_.U16(cmap_.begin + 2, cmap_.end);
        if (!count) return Fail("its cmap table is damaged");
        std::optional<uint32_t> chosen;
        for (uint32_t i = 0; i < *count; ++i) {
            const uint64_t record = cmap_.begin + 4 + 8 * uint64_t{i};
            const std::optional<uint32_t> platform = font_.U16(record, cmap_.end);
            const std::optional<uint32_t> encoding = font_.U16(record + 2, cmap_.end);
            const std::optional<uint32_t> offset = font_.U32(record + 4, cmap_.end);
            if (!platform || !encoding || !offset) return Fail("its cmap table is cut short");
            // The last Unicode map wins, as the rasteriser has it.
            if ((*platform == 3 && (*encoding == 1 || *encoding == 10)) || *platform == 0)
                chosen = *offset;
        }
        if (!chosen) return Fail("no Unicode character map");
        // The record's offset counts from the start of cmap, while map_ counts from the start of
        // the file.
        map_ = cmap_.begin + *chosen;
        const std::optional<uint32_t> format = font_.U16(map_, cmap_.end);
        // These are the formats Lookup handles; 12 and 13 share its default branch, so a format
        // added here needs a case there.
        if (!format ||
            (*format != 0 && *format != 4 && *format != 6 && *format != 12 && *format != 13)) {
            return Fail("a character map of a format that cannot be read");
        }
        mapFormat_ = *format;
        return true;
    }

    // The glyph of a code point, looked up the way the rasteriser looks it up; nothing when a
    // read of that lookup would leave the table, or the rasteriser would assert.
    std::optional<uint32_t> Lookup(uint32_t codePoint) {
        const uint64_t end = cmap_.end;
        switch (mapFormat_) {
            case 0: {
                const std::optional<uint32_t> bytes = font_.U16(map_ + 2, end);
                if (!bytes) return std::nullopt;
                // The length includes a 6 byte header, so 262 covers code points 0 to 255. The
                // signed comparison makes a length below 6 cover none instead of wrapping to a
                // huge count.
                if (static_cast<int64_t>(codePoint) >= static_cast<int64_t>(*bytes) - 6) return 0;
                return font_.U8(map_ + 6 + codePoint, end);
            }
            case 6: {
                const std::optional<uint32_t> first = font_.U16(map_ + 6, end);
                const std::optional<uint32_t> count = font_.U16(map_ + 8, end);
                if (!first || !count) return std::nullopt;
                // With a first code of 32 and a count of 96 the map covers 32 to 127, and code
                // point 65 reads entry 33.
                if (codePoint < *first || codePoint >= *first + *count) return 0;
                return font_.U16(map_ + 10 + 2 * uint64_t{codePoint - *first}, end);
            }
            case 4:
                return LookupSegments(codePoint);
            default: {
                const std::optional<uint32_t> groups = font_.U32(map_ + 12, end);
                // The whole array of 12 byte groups is bounded before the search, so the reads
                // inside the loop can be dereferenced.
                if (!groups || map_ + 16 + 12 * uint64_t{*groups} > end ||
                    static_cast<int32_t>(*groups) < 0) {
                    return std::nullopt;
                }
                // A binary search over the groups from low up to but not including high. It halves
                // the range until a group holds the code point or nothing is left, which means
                // glyph 0.
                int64_t low = 0;
                int64_t high = *groups;
                while (low < high) {
                    const int64_t middle = low + ((high - low) >> 1);
                    const uint64_t group = map_ + 16 + 12 * static_cast<uint64_t>(middle);
                    const uint32_t startChar = *font_.U32(group, end);
                    const uint32_t endChar = *font_.U32(group + 4, end);
                    if (codePoint < startChar) {
                        high = middle;
                    } else if (codePoint > endChar) {
                        low = middle + 1;
                    } else {
                        const uint32_t startGlyph = *font_.U32(group + 8, end);
                        // In format 12 glyphs count up along the group: for 0x41 to 0x5A starting
                        // at glyph 36, 0x43 gives 38. In format 13 the whole group shares glyph
                        // 36.
                        return mapFormat_ == 12 ? startGlyph + codePoint - startChar : startGlyph;
                    }
                }
                return 0;
            }
        }
    }

    // Walks the search the file itself describes, even if its search fields disagree with the
    // segment count, because the rasteriser would make the same reads. That is why each step is
    // tested rather than the arrays once.
    std::optional<uint32_t> LookupSegments(uint32_t codePoint) {
        const uint64_t end = cmap_.end;
        const std::optional<uint32_t> segments2 = font_.U16(map_ + 6, end);
        const std::optional<uint32_t> range2 = font_.U16(map_ + 8, end);
        const std::optional<uint32_t> selector = font_.U16(map_ + 10, end);
        const std::optional<uint32_t> shift2 = font_.U16(map_ + 12, end);
        if (!segments2 || !range2 || !selector || !shift2) return std::nullopt;
        const uint32_t segments = *segments2 >> 1;
        uint32_t searchRange = *range2 >> 1;
        uint32_t entrySelector = *selector;
        const uint32_t rangeShift = *shift2 >> 1;
        if (codePoint > 0xffff) return 0;
        const uint64_t endCount = map_ + 14;
        // The rasteriser's unsigned 32-bit arithmetic, step by step.
        uint32_t search = static_cast<uint32_t>(endCount);
        const std::optional<uint32_t> atShift = font_.U16(search + uint64_t{rangeShift} * 2, end);
        if (!atShift) return std::nullopt;
        if (codePoint >= *atShift) search += rangeShift * 2;
        // Steps one entry back, so that in a sorted table `search` stands just before the first
        // segment that may hold the code point. The 2 added after the loop lands on that segment.
        search -= 2;
        while (entrySelector) {
            searchRange >>= 1;
            const std::optional<uint32_t> segmentEnd =
                font_.U16(search + uint64_t{searchRange} * 2, end);
            if (!segmentEnd) return std::nullopt;
            if (codePoint > *segmentEnd) search += searchRange * 2;
            --entrySelector;
        }
        search += 2;
        const uint32_t item =
            static_cast<uint16_t>((search - static_cast<uint32_t>(endCount)) >> 1);
        // Four arrays follow each other, with two bytes between the ends and the starts. For 3
        // segments the ends begin at map_ + 14, the starts at 22, the deltas at 28 and the offsets
        // at 34.
        const uint64_t starts = map_ + 14 + uint64_t{segments} * 2 + 2;
        const std::optional<uint32_t> start = font_.U16(starts + 2 * uint64_t{item}, end);
        const std::optional<uint32_t> last = font_.U16(endCount + 2 * uint64_t{item}, end);
        if (!start || !last) return std::nullopt;
        if (codePoint < *start || codePoint > *last) return 0;
        const uint64_t offsets = map_ + 14 + uint64_t{segments} * 6 + 2 + 2 * uint64_t{item};
        const std::optional<uint32_t> offset = font_.U16(offsets, end);
        if (!offset) return std::nullopt;
        if (*offset == 0) {
            const std::optional<int32_t> delta =
                font_.S16(map_ + 14 + uint64_t{segments} * 4 + 2 + 2 * uint64_t{item}, end);
            if (!delta) return std::nullopt;
            // The sum wraps at 16 bits: 0x41 with a delta of -29 gives glyph 36.
            return static_cast<uint16_t>(codePoint + static_cast<uint32_t>(*delta));
        }
        // The offset counts from the place where it is stored. An entry at byte 500 holding 40
        // puts the glyph of the segment's third code point at 500 + 40 + 4 = 544.
        return font_.U16(offsets + *offset + 2 * uint64_t{codePoint - *start}, end);
    }

    // Both ends of a range are included. A character the font lacks is no error, since it maps to
    // glyph 0; only a lookup or a glyph that cannot be read is.
    bool CheckCodePoints(std::span<const FontFileCheck::Range> codePoints) {
        for (const auto& [first, last] : codePoints) {
            for (uint32_t codePoint = first; codePoint <= last; ++codePoint) {
                const std::optional<uint32_t> glyph = Lookup(codePoint);
                if (!glyph) return Fail("its character map is damaged");
                if (*glyph == 0) continue;
                if (*glyph >= glyphCount_) return Fail("its character map names a missing glyph");
                if (!CheckGlyph(*glyph, 0)) return false;
            }
        }
        return true;
    }

    struct Point {
        int32_t x;
        int32_t y;
    };

    bool CheckGlyph(uint32_t glyph, int depth) { return Outline(glyph, depth) != nullptr; }

    // The glyph's points, where the rasteriser puts them, once every read behind them is known to
    // stay within the glyph; null (with the reason) when one would not.
    const std::vector<Point>* Outline(uint32_t glyph, int depth) {
        // A glyph is stored only once its points have passed, so one that contains itself does not
        // find itself here and runs into the depth limit. Map entries do not move, so returned
        // pointers stay valid as more glyphs are added.
        if (auto found = outlines_.find(glyph); found != outlines_.end()) return &found->second;
        bool valid = true;
        const std::optional<Table> data = GlyphData(glyph, valid);
        if (!valid) {
            Fail("its loca table points outside the glyphs");
            return nullptr;
        }
        std::vector<Point> points;
        // A glyph without data passes with no points; it is stored as an empty list, not reported
        // as null.
        if (data && !GlyphPoints(*data, depth, points)) return nullptr;
        return &outlines_.emplace(glyph, std::move(points)).first->second;
    }

    // Reads the ten byte head of a glyph: the contour count, then its box. A positive count means
    // a simple outline, a negative one a compound, and 0 leaves the points empty.
    bool GlyphPoints(const Table& data, int depth, std::vector<Point>& points) {
        const std::optional<int32_t> contours = font_.S16(data.begin, data.end);
        const std::optional<int32_t> xMin = font_.S16(data.begin + 2, data.end);
        const std::optional<int32_t> yMin = font_.S16(data.begin + 4, data.end);
        const std::optional<int32_t> xMax = font_.S16(data.begin + 6, data.end);
        const std::optional<int32_t> yMax = font_.S16(data.begin + 8, data.end);
        if (!contours || !xMin || !yMin || !xMax || !yMax) return Fail("a glyph is cut short");
        // With a height of 2400 units a box may be up to 9600 wide and as many high.
        const int64_t limit = int64_t{kMaxBoxPerHeight} * height_;
        if (*xMin > *xMax || *yMin > *yMax || *xMax - *xMin > limit || *yMax - *yMin > limit)
            return Fail("a glyph's box is out of all proportion");
        bool read = true;
        // A compound glyph's points come out of a transform and are rounded: a unit of slack.
        int32_t slack = 0;
        if (*contours > 0) {
            read = SimplePoints(data, static_cast<uint32_t>(*contours), points);
        } else if (*contours < 0) {
            read = ComponentPoints(data, depth, points);
            slack = 1;
        }
        if (!read) return false;
        // The bitmap a glyph is drawn into is its box; the rasteriser asserts on an outline that
        // leaves it.
        for (const Point& point : points) {
            // For a box from 0 to 500, x = 501 still passes in a compound glyph but fails in a
            // simple one.
            if (point.x < *xMin - slack || point.x > *xMax + slack || point.y < *yMin - slack ||
                point.y > *yMax + slack) {
                return Fail("a glyph's outline leaves its box");
            }
        }
        return true;
    }

    // A simple glyph's contour ends, instructions, flags and coordinates, all within its data.
    bool SimplePoints(const Table& data, uint32_t contours, std::vector<Point>& out) {
        const uint64_t endPoints = data.begin + 10;
        const std::optional<uint32_t> lastEnd = font_.U16(endPoints + 2 * (contours - 1), data.end);
        const std::optional<uint32_t> instructions =
            font_.U16(endPoints + 2 * uint64_t{contours}, data.end);
        if (!lastEnd || !instructions) return Fail("a glyph is cut short");
        // Contours are stored as the number of their last point, so the last entry also gives the
        // total: ends of 3 and 7 make 8 points.
        const uint32_t points = *lastEnd + 1;
        // Skips the instructions, whose length may be any 16-bit value; the next read tests
        // whether this is still inside the glyph. From here `at` runs on through the flags, the x
        // values and the y values.
        uint64_t at = endPoints + 2 * uint64_t{contours} + 2 + *instructions;
        std::vector<uint8_t> flags(points);
        uint32_t repeat = 0;
        uint8_t flag = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                const std::optional<uint32_t> read = font_.U8(at++, data.end);
                if (!read) return Fail("a glyph is cut short");
                flag = static_cast<uint8_t>(*read);
                // Bit 8 says that the next byte counts further points with the same flag: a count
                // of 3 covers four points in all. A repeat that goes past the last point is cut
                // off by the loop.
                if (flag & 8) {
                    const std::optional<uint32_t> count = font_.U8(at++, data.end);
                    if (!count) return Fail("a glyph is cut short");
                    repeat = *count;
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        // Coordinates are deltas, summed and kept to 16 bits as the rasteriser keeps them.
        out.resize(points);
        // A short delta is one byte, and the same bit is then its sign: 5 adds 5 with the bit set
        // and takes 5 away without it. Otherwise the same bit means the value does not change and
        // takes no bytes, and without it a signed 16-bit delta follows.
        auto coordinates = [&](uint8_t shortBit, uint8_t sameBit, int32_t Point::*axis) {
            int32_t value = 0;
            for (uint32_t i = 0; i < points; ++i) {
                if (flags[i] & shortBit) {
                    const std::optional<uint32_t> delta = font_.U8(at++, data.end);
                    if (!delta) return false;
                    value += (flags[i] & sameBit) ? int32_t(*delta) : -int32_t(*delta);
                } else if (!(flags[i] & sameBit)) {
                    const std::optional<int32_t> delta = font_.S16(at, data.end);
                    if (!delta) return false;
                    at += 2;
                    value += *delta;
                }
                // Wraps as a 16-bit value does: 32767 plus 1 becomes -32768, and the box test then
                // sees the value the rasteriser would use.
                value = static_cast<int16_t>(value);
                out[i].*axis = value;
            }
            return true;
        };
        // The x values must be read first: the y values start wherever they end, and that is known
        // only after walking them.
        if (!coordinates(2, 16, &Point::x) || !coordinates(4, 32, &Point::y))
            return Fail("a glyph is cut short");
        // The rasteriser looks one point ahead when a contour starts off the curve; the contour
        // that starts at the last point would look past them all.
        uint32_t nextStart = 0;
        uint32_t contour = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (i != nextStart) continue;
            if (!(flags[i] & 1)) {
                if (i + 1 >= points) return Fail("a glyph's outline ends where it starts");
                // An on-curve point right after an off-curve start is used up as the contour's
                // start, so the walk skips it as the rasteriser does.
                if (flags[i + 1] & 1) ++i;
            }
            if (contour >= contours) break;
            // A contour that ends at point 3 makes point 4 the next start. This entry lies before
            // the instruction length that was already read, so it is within the glyph.
            nextStart = 1 + font_.U16(endPoints + 2 * uint64_t{contour}, data.end).value_or(0);
            ++contour;
        }
        return true;
    }

    // A compound glyph's components, each placed by its offsets and its transform, the way the
    // rasteriser places them (the scale counted twice, and rounded to 16 bits).
    bool ComponentPoints(const Table& data, int depth, std::vector<Point>& out) {
        // Stops a compound that contains itself, directly or through others, before the recursion
        // can run on.
        if (depth >= kMaxComponentDepth) return Fail("a glyph's components nest too deep");
        uint64_t at = data.begin + 10;
        for (bool more = true; more;) {
            const std::optional<uint32_t> flags = font_.U16(at, data.end);
            const std::optional<uint32_t> component = font_.U16(at + 2, data.end);
            if (!flags || !component) return Fail("a glyph is cut short");
            at += 4;
            // Components placed by matching points are not drawn: the rasteriser asserts.
            if (!(*flags & 2)) return Fail("a glyph places a component by its points");
            double matrix[6] = {1, 0, 0, 1, 0, 0};
            // Offsets are two signed 16-bit values or two signed bytes, so a byte of 0xF6 means
            // -10. They fill the last two places of the matrix, which starts out as the identity.
            const bool words = (*flags & 1) != 0;
            for (int i = 4; i < 6; ++i) {
                std::optional<int32_t> offset = words ? font_.S16(at, data.end) : std::nullopt;
                if (!words) {
                    if (const std::optional<uint32_t> byte = font_.U8(at, data.end))
                        offset = static_cast<int8_t>(static_cast<uint8_t>(*byte));
                }
                if (!offset) return Fail("a glyph is cut short");
                matrix[i] = *offset;
                at += words ? 2 : 1;
            }
            auto scale = [&](double& into) {
                const std::optional<int32_t> value = font_.S16(at, data.end);
                at += 2;
                if (!value) return false;
                // Scales are fixed-point numbers in which 16384 stands for 1, so 8192 gives 0.5.
                into = *value / 16384.0;
                return true;
            };
            bool read = true;
            // At most one form of transform is read, tested in this order: one scale for both
            // axes, one for each, or a full two by two matrix. Each value moves `at` on, so
            // reading the wrong form would misplace the next component.
            if (*flags & (1 << 3)) {
                read = scale(matrix[0]);
                matrix[3] = matrix[0];
            } else if (*flags & (1 << 6)) {
                read = scale(matrix[0]) && scale(matrix[3]);
            } else if (*flags & (1 << 7)) {
                read = scale(matrix[0]) && scale(matrix[1]) && scale(matrix[2]) && scale(matrix[3]);
            }
            if (!read) return Fail("a glyph is cut short");
            if (*component >= glyphCount_) return Fail("a glyph names a missing component");
            const std::vector<Point>* points = Outline(*component, depth + 1);
            if (!points) return false;
            // The lengths of the matrix rows multiply the offsets too. With a scale of 0.5, an
            // offset of 100 and a point at x = 200, x becomes 0.5 * (0.5 * 200 + 100) = 100.
            const double m = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1]);
            const double n = std::sqrt(matrix[2] * matrix[2] + matrix[3] * matrix[3]);
            for (const Point& point : *points) {
                const double x = m * (matrix[0] * point.x + matrix[2] * point.y + matrix[4]);
                const double y = n * (matrix[1] * point.x + matrix[3] * point.y + matrix[5]);
                // Tested before the conversion to int32_t, which is undefined for a value that
                // does not fit. The negated form would refuse NaN as well.
                if (!(std::abs(x) < 32768.0 && std::abs(y) < 32768.0))
                    return Fail("a glyph's outline leaves its box");
                out.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
            }
            // Bit 5 says that another component follows directly after this one.
            more = (*flags & (1 << 5)) != 0;
        }
        return true;
    }

    Font font_;
    std::string& reason_;
    uint64_t start_ = 0;
    // Filled by FindTables; the later checks take their bounds from these.
    Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_;
    bool longLocations_ = false;
    uint32_t glyphCount_ = 0;
    int64_t height_ = 0;
    uint64_t map_ = 0;
    uint32_t mapFormat_ = 0;
    // Holds the outlines that passed, with components already placed, in font units.
    std::map<uint32_t, std::vector<Point>> outlines_;
};

}  // namespace

// `reason` is written only on failure; after a success it holds whatever the caller had in it.
bool FontFileCheck::Check(std::span<const uint8_t> bytes, std::span<const Range> codePoints,
                          std::string& reason) {
    return Checker(bytes, reason).Run(codePoints);
}

}  // namespace silkline

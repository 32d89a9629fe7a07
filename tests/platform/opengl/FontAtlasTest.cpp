#include "platform/opengl/FontAtlas.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/opengl/FontFileCheck.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline {
namespace {

namespace fs = std::filesystem;

// The code points the UI's atlas asks for.
const FontFileCheck::Range kRanges[] = {{0x20, 0xFF}, {0x2010, 0x2027}, {0x20AC, 0x20AC}};
const ImWchar kImGuiRanges[] = {0x20, 0xFF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

std::string Font() {
    std::ifstream in(FontAtlas::DefaultFontFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

uint32_t Big32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void SetBig32(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Where the record of a table lies in the directory.
size_t Record(const std::string& font, const char* tag) {
    const size_t tables =
        (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
    for (size_t i = 0; i < tables; ++i) {
        if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    }
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}

class FontAtlasTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(FontAtlas::DefaultFontFile())) GTEST_SKIP() << "needs fonts-dejavu-core";
    }

    LogCapture log_;
    TempDirectory directory_;
};

struct DamagedFont {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string reason;
};

// What a damaged font file costs: one line naming it, and the built-in font, never a crash.
TEST_F(FontAtlasTest, ADamagedFontIsOneLineAndTheBuiltInFont) {
    const DamagedFont cases[] = {
        {"cut to 2 KB", [](const fs::path& file) { WriteBytes(file, Font().substr(0, 2048)); },
         "its cmap table lies past the end of the file"},
        {"cut to 100 KB", [](const fs::path& file) { WriteBytes(file, Font().substr(0, 102400)); },
         "its head table lies past the end of the file"},
        {"a table where the file ends",
         [](const fs::path& file) {
             std::string font = Font();
             SetBig32(font, Record(font, "cmap") + 8, static_cast<uint32_t>(font.size()));
             WriteBytes(file, font);
         },
         "its cmap table lies past the end of the file"},
        {"glyphs past their table",
         [](const fs::path& file) {
             // The font's glyph locations are 32 bits each; those of the first few glyphs, the
             // space and the punctuation among them, point far away.
             std::string font = Font();
             const size_t loca = Big32(font, Record(font, "loca") + 8);
             for (size_t glyph = 1; glyph < 40; ++glyph)
                 SetBig32(font, loca + 4 * glyph, 0x7ffffff0u);
             WriteBytes(file, font);
         },
         "its loca table points outside the glyphs"},
        {"zero length", [](const fs::path& file) { WriteBytes(file, ""); },
         "not a font file of a usable size"},
        {"a directory", [](const fs::path& file) { fs::create_directory(file); }, "Is a directory"},
        {"text", [](const fs::path& file) { WriteBytes(file, "not a font at all, only words"); },
         "not a TrueType font"},
    };
    for (const DamagedFont& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        const fs::path file = directory_.Path() / (c.name + ".ttf");
        c.make(file);
        FontAtlas atlas;
        EXPECT_FALSE(atlas.Load(file));
        EXPECT_TRUE(atlas.UsesBuiltInFont());
        EXPECT_TRUE(atlas.FontData().empty());
        EXPECT_NE(atlas.Coverage(), nullptr);
        EXPECT_GT(atlas.Measure("Hello", 20.0f), 0.0f);
        EXPECT_EQ(log_.Texts(), std::vector<std::string>{"Font file '" + file.string() +
                                                         "' could not be loaded (" + c.reason +
                                                         "): labels use the built-in font"});
    }
}

// Whatever the check lets through, the rasteriser reads within the file: each accepted copy is
// rasterised from the very end of a mapping, with no access allowed past it, so a read beyond
// the file stops the test there.
TEST_F(FontAtlasTest, EveryFontTheCheckAcceptsIsRasterisedWithinItsBytes) {
    const std::string font = Font();
    std::mt19937 random(20260101);
    // The table directory, the character map, the metrics, the glyph locations and the first
    // glyphs: everything the rasteriser walks for the atlas's code points.
    std::vector<std::pair<size_t, size_t>> regions = {{0, 12 + 16 * 22}};
    for (const char* tag : {"cmap", "head", "hhea", "maxp", "loca"}) {
        const size_t at = Record(font, tag);
        regions.emplace_back(Big32(font, at + 8), Big32(font, at + 8) + Big32(font, at + 12));
    }
    const size_t glyf = Big32(font, Record(font, "glyf") + 8);
    regions.emplace_back(glyf, glyf + 40000);
    const long page = ::sysconf(_SC_PAGESIZE);
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        std::string copy = font;
        if (round % 8 == 0) {
            copy.resize(random() % copy.size());
        } else {
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
                const auto& [begin, end] = regions[random() % regions.size()];
                copy[begin + random() % (end - begin)] = static_cast<char>(random());
            }
        }
        std::string reason;
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(copy.data()),
                                             copy.size());
        if (!FontFileCheck::Check(bytes, kRanges, reason)) continue;
        ++accepted;
        const size_t length = (copy.size() + static_cast<size_t>(page) - 1) /
                              static_cast<size_t>(page) * static_cast<size_t>(page);
        auto* mapping = static_cast<uint8_t*>(::mmap(nullptr, length + static_cast<size_t>(page),
                                                     PROT_READ | PROT_WRITE,
                                                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(mapping, MAP_FAILED);
        ASSERT_EQ(::mprotect(mapping + length, static_cast<size_t>(page), PROT_NONE), 0);
        uint8_t* data = mapping + length - copy.size();
        std::memcpy(data, copy.data(), copy.size());
        {
            ImFontAtlas atlas;
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;
            config.OversampleH = 1;
            config.OversampleV = 1;
            atlas.AddFontFromMemoryTTF(data, static_cast<int>(copy.size()), 64.0f, &config,
                                       kImGuiRanges);
            atlas.TexGlyphPadding = FontAtlas::kGlyphPadding;
            EXPECT_TRUE(atlas.Build()) << "round " << round;
        }
        ::munmap(mapping, length + static_cast<size_t>(page));
    }
    // Most damage to these places is harmless to the rasteriser; the check lets that through.
    EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace silkline

/*
 * Checks how textures are found by name under the asset roots, decoded, cached, limited in memory
 * and replaced by a placeholder when something is wrong. Tests write files into temporary roots,
 * build a library over them and call Find, then look at the image and at the error log together.
 * Failures are expected to give a usable placeholder and exactly one error line, even when the
 * name is asked for again. The memory budget covers images read from files and not those added by
 * code.
 */
#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/render/ImageFile.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

// stb's own deflate, which its PNG writer uses; the library exports it without declaring it.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLength, int* outLength,
                                             int quality);

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

class TextureLibraryTest : public PlatformTest {
protected:
    // Mirrors the library's own layout, the texture folder under a root plus the name with .png,
    // so the error messages can be checked for the full path.
    fs::path TextureFile(const TempDirectory& root, const std::string& name) {
        return root.Path() / TextureLibrary::kFolder / (name + ".png");
    }
    // Three by two, so that swapped width and height would be noticed.
    void WriteImage(const TempDirectory& root, const std::string& name, Colour colour) {
        TextureImage image = TextureImage::Solid(name, 3, 2, colour);
        fs::create_directories(TextureFile(root, name).parent_path());
        ASSERT_TRUE(ImageFile::WritePng(TextureFile(root, name), 3, 2, image.Pixels()));
    }
    // Writes the bytes as they are, which lets a test place a broken file where the library
    // expects an image.
    void WriteBytes(const TempDirectory& root, const std::string& name,
                    const std::vector<uint8_t>& bytes) {
        fs::path file = TextureFile(root, name);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    size_t Errors() { return log.Texts(LogLevel::Error).size(); }

    // Two separate roots. Their order in the library's list decides which one wins, not the order
    // in which files are written.
    TempDirectory first;
    TempDirectory second;
};

TEST_F(TextureLibraryTest, ReadsThePngOnceFromTheFirstRootThatHasIt) {
    // The second root's file is written first and in another colour, so the red pixel below proves
    // that the order of the roots was followed.
    WriteImage(second, "brick", Colour(0, 0, 1));
    WriteImage(first, "brick", Colour(1, 0, 0));
    TextureLibrary library({first.Path(), second.Path()});
    Ref<TextureImage> brick = library.Find("brick");
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->Width(), 3);
    EXPECT_EQ(brick->Height(), 2);
    EXPECT_EQ(brick->Pixel(2, 1), Colour(1, 0, 0));
    EXPECT_FALSE(brick->IsPlaceholder());
    EXPECT_EQ(library.Find("brick"), brick);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TextureLibraryTest, BadFilesGiveOneErrorNamingTheFileAndAPlaceholder) {
    std::vector<uint8_t> png =
        ImageFile::EncodePng(2, 2, TextureImage::Solid("x", 2, 2, Colour::White()).Pixels());
    // Cut in half: the header is whole but the file ends early.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    // A header that claims an image of 100000 x 100000 pixels.
    std::vector<uint8_t> huge(png.begin(), png.begin() + 33);
    // After the 8 bytes of signature and the 8 of chunk length and type, width and height follow
    // as big-endian numbers: 0x000186a0 is 100000.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xa0;
    huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xa0;
    // A critical chunk after the header whose type the decoder repeats in its reason: a
    // newline in it must not start a line of its own.
    std::vector<uint8_t> forged(png.begin(), png.begin() + 33);
    // Laid out as a PNG chunk: four bytes of length (zero), four of type, four of checksum. The
    // capital-less 'e' and 'r' do not matter; the newline in front is what must not reach the log.
    const uint8_t chunk[] = {0, 0, 0, 0, '\n', '[', 'e', 'r', 0, 0, 0, 0};
    forged.insert(forged.end(), std::begin(chunk), std::end(chunk));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{"empty", {}},
                          {"text", {'h', 'e', 'l', 'l', 'o'}},
                          {"truncated", truncated},
                          {"huge", huge},
                          {"forged", forged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        WriteBytes(first, c.name, c.bytes);
        // A new library for each file, so nothing remembered from the case before can answer.
        TextureLibrary library({first.Path()});
        Ref<TextureImage> image = library.Find(c.name);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->IsPlaceholder());
        EXPECT_GT(image->Width(), 1);
        // Asked again on purpose: the failure is remembered, so the count below stays at one.
        library.Find(c.name);
        std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(TextureFile(first, c.name).string()), std::string::npos)
            << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    }
}

// A PNG of the largest side the decoder takes, one bit a pixel: a few kilobytes on disk,
// 256 MiB as RGBA.
std::vector<uint8_t> HugePng() {
    constexpr int kSide = ImageFile::kMaxSide;
    // One row is a filter byte followed by one bit for each pixel. The side is 8192, as 8192 x
    // 8192 x 4 bytes is 256 MiB, so a row takes 1025 bytes. Zeros throughout are what makes it
    // compress so well.
    std::vector<uint8_t> rows(static_cast<size_t>(kSide) * (1 + kSide / 8), 0);
    int compressedSize = 0;
    unsigned char* compressed =
        stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &compressedSize, 5);
    auto chunk = [](std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t size) {
        // PNG stores lengths with the highest byte first.
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<uint8_t>(size >> shift));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data, data + size);
        png.insert(png.end(), 4, 0);  // the decoder does not check the CRC
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Width, height, one bit of depth, greyscale. Only the second lowest byte of each side is
    // filled in, so this holds for a side that is a multiple of 256 and below 65536.
    const uint8_t header[13] = {0, 0, kSide >> 8, 0, 0, 0, kSide >> 8, 0, 1, 0, 0, 0, 0};
    chunk(png, "IHDR", header, sizeof header);
    chunk(png, "IDAT", compressed, static_cast<size_t>(compressedSize));
    chunk(png, "IEND", nullptr, 0);
    // The compressor allocates its result with malloc and leaves it to the caller; the chunk above
    // has copied it by now.
    std::free(compressed);
    return png;
}

TEST_F(TextureLibraryTest, AnImageLargerThanTheBudgetIsRefusedFromItsHeader) {
    WriteBytes(first, "huge", HugePng());
    WriteImage(first, "brick", Colour(1, 0, 0));
    TextureLibrary library({first.Path()});
    EXPECT_TRUE(library.Find("huge")->IsPlaceholder());
    // The refused image must not use up any of the budget, so a small one still loads after it.
    EXPECT_FALSE(library.Find("brick")->IsPlaceholder());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Texture file '" + TextureFile(first, "huge").string() +
                                       "' could not be loaded: decoded it takes 256.0 MiB, more "
                                       "than the 128.0 MiB it may take (all textures together "
                                       "may take 128 MiB)"});
}

// The images read from files together stay within the budget; what would pass it is refused
// with one line naming the file, what still fits loads, and images made by code do not count.
TEST_F(TextureLibraryTest, ImagesPastTheBudgetAreRefusedAndTheRestPlayOn) {
    // 24 bytes as RGBA, and a budget of two and a half such images, 60 bytes. The first two take
    // 48; the third would make 72 and is refused.
    const size_t image = 3 * 2 * 4;
    TextureLibrary library({first.Path()}, image * 5 / 2);
    for (const char* name : {"a", "b", "c"})
        WriteImage(first, name, Colour(1, 0, 0));
    // 16384 bytes, far over the budget, yet the files below must load as if it were not there.
    library.Add(TextureImage::Solid("made", 64, 64, Colour::White()));
    EXPECT_FALSE(library.Find("a")->IsPlaceholder());
    EXPECT_FALSE(library.Find("b")->IsPlaceholder());
    EXPECT_TRUE(library.Find("c")->IsPlaceholder());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find(TextureFile(first, "c").string()),
              std::string::npos);
    EXPECT_FALSE(library.Find("made")->IsPlaceholder());
}

TEST_F(TextureLibraryTest, DiscardedPixelsAreReadAgainFromTheFileOnDemand) {
    WriteImage(first, "brick", Colour(1, 0, 0));
    TextureLibrary library({first.Path()});
    Ref<TextureImage> brick = library.Find("brick");
    ASSERT_TRUE(brick->CanDiscardPixels());
    brick->DiscardPixels();
    // Size is known without pixels; reading a pixel is what brings them back from the file.
    EXPECT_FALSE(brick->HoldsPixels());
    EXPECT_EQ(brick->Width(), 3);
    EXPECT_EQ(brick->Pixel(0, 0), Colour(1, 0, 0));
    EXPECT_TRUE(brick->HoldsPixels());
    // Gone from disk: one error line, the size kept, nothing shown.
    brick->DiscardPixels();
    fs::remove(TextureFile(first, "brick"));
    // The failed read still gives a buffer of the full size, 24 bytes, so callers that index by
    // width and height stay in range. The later Pixel call must not log a second error.
    EXPECT_EQ(brick->Pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(brick->Pixel(0, 0), Colour::Transparent());
    EXPECT_EQ(Errors(), 1u);
    // Pixels set by code belong to no file any more.
    brick->SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_FALSE(brick->CanDiscardPixels());
}

TEST_F(TextureLibraryTest, MissingNameGivesOneErrorAndAVisiblePlaceholder) {
    TextureLibrary library({first.Path()});
    Ref<TextureImage> image = library.Find("nowhere");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsPlaceholder());
    // Magenta and black, nothing a designer's image would be by accident.
    EXPECT_EQ(image->Pixel(0, 0), Colour(1, 0, 1));
    // Four pixels along the row the other colour appears, so the pattern shows even on a small
    // surface.
    EXPECT_EQ(image->Pixel(4, 0), Colour(0, 0, 0));
    library.Find("nowhere");
    ASSERT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{
            "Texture 'nowhere' not found: no file Textures/nowhere.png in the asset folders"});
}

TEST_F(TextureLibraryTest, NamesThatLeaveTheFolderAreRefused) {
    // A readable image one folder up, where a name must never reach.
    TextureImage image = TextureImage::Solid("outside", 1, 1, Colour::White());
    ASSERT_TRUE(ImageFile::WritePng(first.Path() / "outside.png", 1, 1, image.Pixels()));
    TextureLibrary library({first.Path()});
    for (const char* name : {"../outside", "sub/outside", "..", "/etc/outside"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the single error counted below comes from this name's Has and
        // Find together.
        log.Clear();
        EXPECT_FALSE(library.Has(name));
        EXPECT_TRUE(library.Find(name)->IsPlaceholder());
        EXPECT_EQ(Errors(), 1u);
    }
}

TEST_F(TextureLibraryTest, EmptyNameIsNoImageWithoutALine) {
    TextureLibrary library({first.Path()});
    // An empty reference, not the placeholder: no name means that no image was asked for, so
    // nothing is reported.
    EXPECT_FALSE(library.Find(""));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TextureLibraryTest, AddedImageReplacesTheNameAndOldReferencesStayValid) {
    TextureLibrary library({first.Path()});
    Ref<TextureImage> old = library.Add(TextureImage::Solid("dot", 1, 1, Colour(1, 0, 0)));
    // The name now leads to the new image, while the earlier one has to stay alive for those who
    // already hold it.
    Ref<TextureImage> fresh = library.Add(TextureImage::Solid("dot", 1, 1, Colour(0, 1, 0)));
    EXPECT_EQ(library.Find("dot"), fresh);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Pixel(0, 0), Colour(1, 0, 0));
    EXPECT_TRUE(library.Has("dot"));
}

TEST_F(TextureLibraryTest, DefaultRootsAreTheResourceLibrarysAndTheServiceIsPerRuntime) {
    TextureLibrary& library = TextureLibrary::Current();
    EXPECT_EQ(&TextureLibrary::Current(), &library);
    EXPECT_FALSE(library.Roots().empty());
}

TEST(TextureImageTest, PixelsOfTheWrongSizeAreRefused) {
    TextureImage image = TextureImage::Solid("a", 2, 2, Colour::White());
    const uint64_t revision = image.Revision();
    // Two by two in RGBA needs 16 bytes, so 15 are refused, as is a width of zero even with a
    // matching empty buffer.
    EXPECT_FALSE(image.SetPixels(2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(image.SetPixels(0, 4, {}));
    // The revision tells users of the image that its pixels changed, so a refused call must leave
    // it alone.
    EXPECT_EQ(image.Revision(), revision);
    EXPECT_TRUE(image.SetPixels(1, 1, {1, 2, 3, 4}));
    EXPECT_GT(image.Revision(), revision);
    // Outside the image, now one by one, reading gives transparent instead of failing.
    EXPECT_EQ(image.Pixel(5, 5), Colour::Transparent());
}

}  // namespace
}  // namespace silkline::testing

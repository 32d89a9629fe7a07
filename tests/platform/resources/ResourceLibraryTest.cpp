/*
 * Checks how assets are found under several root folders, decoded, cached and refused. The tests
 * write files into temporary roots, hand those roots to the library and then load by folder path,
 * reading the captured log for what was skipped. Sounds become clips and other files become plain
 * file assets, and the clips share one budget of samples. Roots have to be set after the files are
 * written, since a folder once read is answered from memory.
 */
#include "platform/resources/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/resources/FileAsset.h"
#include "platform/resources/SoundFile.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

class ResourceLibraryTest : public PlatformTest {
protected:
    // A root is the folder that holds "Resources", so SetRoots gets the root itself and paths
    // start below that folder. The stream is a temporary that closes at the end of its statement,
    // so the file is complete before the library reads it.
    void Write(const TempDirectory& root, const std::string& relative,
               const std::vector<uint8_t>& bytes) {
        fs::path file = root.Path() / "Resources" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // The clips are silent, so the tests tell two of the same name apart by their length.
    std::vector<uint8_t> Wav(double seconds,
                             SoundFile::Container container = SoundFile::Container::Wav) {
        return SoundFile::Encode(*AudioClip::Silent("x", seconds)->Data(), container);
    }
    // Keeps the order it is given, so comparing the result checks the library's sorting too.
    std::vector<std::string> Names(const std::vector<Ref<Asset>>& assets) {
        std::vector<std::string> names;
        for (const auto& asset : assets)
            names.push_back(asset->Name());
        return names;
    }
    // Looked up at each call instead of being held, since a test puts another library in its
    // place.
    ResourceLibrary& library() { return ResourceLibrary::Current(); }

    TempDirectory first;
    TempDirectory second;
};

TEST_F(ResourceLibraryTest, EveryFileOfThePathInEveryRootSortedByNameClipsAndOthers) {
    Write(first, "Sounds/zap.wav", Wav(0.25));
    Write(first, "Sounds/boom.wav", Wav(1.0));
    Write(first, "Sounds/notes.txt", {'n'});
    // Neither this dot file nor the sound in the deeper folder below appears in the result: only
    // visible files directly in the folder count.
    Write(first, "Sounds/.gitkeep", {});
    Write(first, "Sounds/deeper/hidden.wav", Wav(0.1));
    Write(first, "HitClips/thud.wav", Wav(0.1));
    Write(second, "Sounds/crash.wav", Wav(0.5));
    Write(second, "Sounds/boom.wav", Wav(2.0));
    // The capital extension must still be recognised, and the file is expected to load as a clip
    // of half a second.
    Write(second, "Sounds/hum.FLAC", Wav(0.5, SoundFile::Container::Flac));
    Write(second, "Sounds/wind.ogg", Wav(0.75, SoundFile::Container::OggVorbis));
    library().SetRoots({first.Path(), second.Path()});

    auto assets = library().LoadAll("Sounds");
    EXPECT_EQ(Names(assets),
              (std::vector<std::string>{"boom", "boom", "crash", "hum", "notes", "wind", "zap"}));
    // Stops the test if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(assets.size(), 7u);
    EXPECT_DOUBLE_EQ(assets[0].As<AudioClip>()->Length(), 1.0) << "ties keep the roots' order";
    EXPECT_DOUBLE_EQ(assets[1].As<AudioClip>()->Length(), 2.0);
    EXPECT_DOUBLE_EQ(assets[3].As<AudioClip>()->Length(), 0.5);
    EXPECT_DOUBLE_EQ(assets[5].As<AudioClip>()->Length(), 0.75);
    ASSERT_TRUE(assets[4].As<FileAsset>());
    EXPECT_EQ(assets[4].As<FileAsset>()->FileName(), "notes.txt");
    EXPECT_FALSE(assets[4].As<AudioClip>());

    EXPECT_EQ(library().LoadAll<AudioClip>("Sounds").size(), 6u);
    EXPECT_DOUBLE_EQ(library().Load<AudioClip>("Sounds", "zap")->Length(), 0.25);
    // The name exists, but as a text file, so asking for a clip gives an empty reference.
    EXPECT_FALSE(library().Load<AudioClip>("Sounds", "notes"));
    EXPECT_EQ(Names(library().LoadAll("HitClips")), std::vector<std::string>{"thud"});
    EXPECT_TRUE(library().LoadAll("Nothing here").empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourceLibraryTest, AssetsAreReadOnceAndLiveAsLongAsTheRuntime) {
    Write(first, "Sounds/boom.wav", Wav(1.0));
    library().SetRoots({first.Path()});
    Ref<AudioClip> boom = library().Load<AudioClip>("Sounds", "boom");
    // With the files gone from disk, the next load can succeed only from what the library already
    // holds.
    fs::remove_all(first.Path() / "Resources");
    EXPECT_EQ(library().Load<AudioClip>("Sounds", "boom"), boom) << "the same asset, not reread";

    // New roots are read anew, but what was handed out stays valid.
    library().SetRoots({second.Path()});
    EXPECT_TRUE(library().LoadAll("Sounds").empty());
    EXPECT_TRUE(boom);

    Restart();
    EXPECT_FALSE(boom) << "gone with the runtime";
}

TEST_F(ResourceLibraryTest, PathsThatLeaveTheResourceFoldersAndBrokenSoundsAreRefused) {
    Write(first, "Sounds/broken.wav", {'R', 'I', 'F', 'F'});
    Write(first, "Sounds/fine.wav", Wav(0.1));
    Write(first, "secret.txt", {'s'});
    // This root has its own "Resources" folder in view, so "../../secret.txt" taken from
    // first/Resources/Sounds/Resources would lead to first/Resources/secret.txt, a file that does
    // exist.
    library().SetRoots({first.Path() / "Resources" / "Sounds"});
    // Joining an absolute path such as "/etc" to a root with std::filesystem drops the root, and
    // "a/../../b" starts harmlessly but ends one level above.
    for (std::string path : {"../../secret.txt", "../..", "/etc", "a/../../b"}) {
        log.Clear();
        EXPECT_TRUE(library().LoadAll(path).empty()) << path;
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"Resource path '" + path +
                                           "' refused: it must stay inside the resource folders"});
    }

    library().SetRoots({first.Path()});
    log.Clear();
    EXPECT_EQ(Names(library().LoadAll("Sounds")), std::vector<std::string>{"fine"});
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // Finding the text at position 0 means the message starts with it; the detail inside the
    // parentheses is left open.
    EXPECT_EQ(log.Texts(LogLevel::Warning)[0].rfind(
                  "Resource 'Sounds/broken.wav' skipped: not a readable sound file (", 0),
              0u)
        << log.Texts(LogLevel::Warning)[0];
}

// All clips together stay within the budget: one that would go past it is skipped with one line
// naming its file, and those that still fit load.
TEST_F(ResourceLibraryTest, ClipsPastTheBudgetAreSkippedWithOneLineEachAndTheRestLoad) {
    const size_t unit = AudioClip::Silent("x", 0.1)->Data()->samples.size();
    // The budget is two and a half clips of 0.1 seconds. Files "a" and "b" take two units and
    // leave half a unit, so "c" does not fit, while "d" needs about 0.4 of a unit and still loads.
    // The FLAC file counts by its decoded samples, not by its size on disk.
    runtime().SetService(std::make_unique<ResourceLibrary>(unit * 5 / 2));
    Write(first, "Sounds/a.wav", Wav(0.1));
    Write(first, "Sounds/b.flac", Wav(0.1, SoundFile::Container::Flac));
    Write(first, "Sounds/c.wav", Wav(0.1));
    Write(first, "Sounds/d.wav", Wav(0.04));
    library().SetRoots({first.Path()});
    EXPECT_EQ(Names(library().LoadAll("Sounds")), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Resource 'Sounds/c.wav' skipped: its sound would take more "
                                       "than the " +
                                       std::to_string(unit / 2) +
                                       " samples left (all clips together may take " +
                                       std::to_string(unit * 5 / 2) + ")"});
}

// A sound of more samples than all of the game's clips may take is skipped from its header,
// before it is decoded, and the others load.
TEST_F(ResourceLibraryTest, ASoundLargerThanTheBudgetIsSkippedFromItsHeader) {
    PcmData huge;
    huge.sampleRate = 8000;
    huge.channels = 1;
    // One sample past the whole budget is the smallest excess, and silence compresses well, so the
    // file itself stays small.
    huge.samples.assign(ResourceLibrary::kBudgetSamples + 1, 0);
    Write(first, "Sounds/huge.flac", SoundFile::Encode(huge, SoundFile::Container::Flac));
    Write(first, "Sounds/shot.wav", Wav(0.1));
    library().SetRoots({first.Path()});
    EXPECT_EQ(Names(library().LoadAll("Sounds")), std::vector<std::string>{"shot"});
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Warning)[0].starts_with("Resource 'Sounds/huge.flac' skipped"))
        << log.Texts(LogLevel::Warning)[0];
}

// Whoever finds an asset missing says so once; a file that was there but could not be read was
// said when it was skipped.
TEST_F(ResourceLibraryTest, AMissingAssetIsNotedOnceAndASkippedOneNotAtAll) {
    Write(first, "Sounds/broken.wav", {'R', 'I', 'F', 'F'});
    Write(first, "Sounds/fine.wav", Wav(0.1));
    library().SetRoots({first.Path()});
    EXPECT_TRUE(library().NoteMissing("Sounds", "gone"));
    EXPECT_FALSE(library().NoteMissing("Sounds", "gone"));
    // Notes are kept by folder and name together, so the same name in another folder is new.
    EXPECT_TRUE(library().NoteMissing("HitClips", "gone"));
    EXPECT_FALSE(library().NoteMissing("Sounds", "broken"));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(ResourceLibraryTest, TheEnvironmentNamesTheRootsOtherwiseTheSourceAndBuildAssets) {
    const char* saved = std::getenv("SILKLINE_ASSETS");
    // Changing the environment may invalidate the pointer from getenv, so the text is copied
    // first; afterwards the pointer only tells whether the variable was set.
    std::string restore = saved ? saved : "";
    unsetenv("SILKLINE_ASSETS");
    auto defaults = ResourceLibrary::DefaultRoots();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0].filename(), "assets");
    EXPECT_TRUE(fs::exists(defaults[0].parent_path() / "CMakeLists.txt")) << "the source tree's";
    EXPECT_TRUE(fs::exists(defaults[1] / "Resources" / "Sounds")) << "the generated sounds";

    // The empty entry between the two colons is dropped and does not become a root.
    setenv("SILKLINE_ASSETS", "/one::/two", 1);
    EXPECT_EQ(ResourceLibrary::DefaultRoots(), (std::vector<fs::path>{"/one", "/two"}));
    if (saved) {
        setenv("SILKLINE_ASSETS", restore.c_str(), 1);
    } else {
        unsetenv("SILKLINE_ASSETS");
    }
}

}  // namespace
}  // namespace silkline::testing

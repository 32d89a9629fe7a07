#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/AutoplaySession.h"
#include "platform/render/TextureLibrary.h"
#include "platform/resources/ResourceLibrary.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

class DamagedSoundsAutoplayTest : public PlatformTest {};

// Every sound file of the game damaged: the whole autoplay plays on, silent, and the log says
// once for each file what is wrong with it, not again at every shot and every scene.
TEST_F(DamagedSoundsAutoplayTest, EachDamagedSoundIsOneLineAndTheGamePlaysOn) {
    TempDirectory damaged;
    size_t files = 0;
    for (const fs::path& root : ResourceLibrary::DefaultRoots()) {
        for (const char* folder : {"Sounds", "HitClips"}) {
            std::error_code error;
            for (fs::directory_iterator it(root / "Resources" / folder, error), end;
                 !error && it != end; it.increment(error)) {
                const fs::path copy = damaged.Path() / "Resources" / folder / it->path().filename();
                fs::create_directories(copy.parent_path());
                std::ofstream(copy, std::ios::binary) << "RIFF, and then nothing of a sound";
                ++files;
            }
        }
    }
    ASSERT_GT(files, 10u);
    // The images stay the game's own.
    runtime().SetService(std::make_unique<TextureLibrary>(ResourceLibrary::DefaultRoots()));
    ResourceLibrary::Current().SetRoots({damaged.Path()});
    RegisterGameScenes(runtime());
    std::ostringstream out;
    AutoplayDriver driver(runtime(), out);
    LoadAndWait(driver, kGame1Scene);
    PlayGame1(driver);

    std::map<std::string, int> lines;
    size_t skipped = 0;
    for (const std::string& line : log.Texts(LogLevel::Warning)) {
        ++lines[line];
        if (line.starts_with("Resource '")) ++skipped;
    }
    EXPECT_EQ(skipped, files);
    for (const auto& [line, count] : lines)
        EXPECT_EQ(count, 1) << line;
    // Beyond one line a file: the empty sound library and the first request without a clip.
    EXPECT_LE(lines.size(), files + 2) << ::testing::PrintToString(log.Texts(LogLevel::Warning));
    EXPECT_NE(out.str().find("Shop"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace silkline::testing

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

struct Refused {
    std::string name;
    std::function<void(const fs::path&)> arrange;
    std::function<void(const fs::path&)> unchanged;
};

// A screenshot goes to a regular file or a new one in a directory that exists; anything else is
// refused at once, with one line, before the game starts, and the run fails.
TEST(GameOptionsTest, AScreenshotToAnythingButAFileIsRefusedWithOneLine) {
    TempDirectory directory;
    const fs::path outside = directory.Path() / "notes.txt";
    std::ofstream(outside) << "the player's notes";
    std::vector<Refused> cases = {
        {"link", [&](const fs::path& at) { fs::create_symlink(outside, at); },
         [&](const fs::path& at) {
             EXPECT_TRUE(fs::is_symlink(at));
             EXPECT_EQ(fs::file_size(outside), 18u);
         }},
        {"fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         [](const fs::path& at) { EXPECT_TRUE(fs::is_fifo(at)); }},
        {"no/such/dir/shot.png", [](const fs::path&) {},
         [&](const fs::path&) { EXPECT_FALSE(fs::exists(directory.Path() / "no")); }},
    };
    // A device node, as /dev/full is one: making one needs root, as CI has.
    if (::geteuid() == 0) {
        cases.push_back({"full",
                         [](const fs::path& at) {
                             ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
                         },
                         [](const fs::path& at) { EXPECT_TRUE(fs::is_character_file(at)); }});
    }
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = directory.Path() / c.name;
        c.arrange(file);
        const GameRun run = GameProcess(directory.Path() / "data", directory.Path(),
                                        {"--screenshot", file.string()})
                                .Finish();
        EXPECT_TRUE(run.Exited(1)) << run.status;
        EXPECT_EQ(run.err.rfind("[error] --screenshot cannot write there: '" + file.string(), 0),
                  0u)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        c.unchanged(file);
    }
}

// The headless autoplay stops where --frames says, and says so.
TEST(GameOptionsTest, HeadlessPlayStopsAfterTheFramesAsked) {
    TempDirectory directory;
    const GameRun run =
        GameProcess(directory.Path() / "data", directory.Path(), {"--headless", "--frames", "5"})
            .Finish();
    ASSERT_TRUE(run.Exited(0)) << run.err;
    const std::vector<std::string> lines = run.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Autoplay: stopped after 5 frames");
    EXPECT_EQ(run.out.find("Shop"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace silkline::testing

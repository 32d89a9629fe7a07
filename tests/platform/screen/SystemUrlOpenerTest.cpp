#include "platform/screen/SystemUrlOpener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace silkline {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop's opener with a small script in a private temporary directory; the
// script reports what it received in files beside itself.
class SystemUrlOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "silkline-opener-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string WriteOpener(const std::string& body) {
        const fs::path path = dir_ / "fake-opener";
        std::ofstream(path) << "#!/bin/sh\ndir=$(dirname \"$0\")\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    std::string Read(const std::string& name) const {
        std::ifstream file(dir_ / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }

    fs::path dir_;
    LogCapture log_;
};

TEST_F(SystemUrlOpenerTest, UrlArrivesAsOneUntouchedArgument) {
    SystemUrlOpener opener(
        WriteOpener("printf '%s' \"$#\" > \"$dir/argc\"\nprintf '%s' \"$1\" > \"$dir/argv1\""));
    // Everything a shell would act on: spaces, quotes, separators, substitutions, globs.
    const std::string url =
        "https://example.com/a b?q='x'&r=\"y\";touch pwned;$(touch pwned2)"
        "`touch pwned3`|* > pwned4";

    ASSERT_TRUE(opener.Open(url));
    opener.WaitForChildren();

    EXPECT_EQ(Read("argc"), "1");
    EXPECT_EQ(Read("argv1"), url);
    for (const char* file : {"pwned", "pwned2", "pwned3", "pwned4"})
        EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SystemUrlOpenerTest, OpenerInheritsNoDescriptorsOfTheGame) {
    SystemUrlOpener opener(WriteOpener(
        "if [ -e /proc/self/fd/77 ]; then echo open; else echo closed; fi > \"$dir/fd\""));
    const int descriptor = open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(dup2(descriptor, 77), 77);
    close(descriptor);

    ASSERT_TRUE(opener.Open("https://example.com"));
    opener.WaitForChildren();
    close(77);

    EXPECT_EQ(Read("fd"), "closed\n");
}

TEST_F(SystemUrlOpenerTest, WithheldVariablesNeverReachTheOpener) {
    setenv("SILKLINE_TEST_SECRET", "hunter2", 1);
    setenv("SILKLINE_TEST_SECRET_TOO", "hunter3", 1);
    setenv("SILKLINE_KEPT", "kept", 1);
    SystemUrlOpener opener(WriteOpener("env > \"$dir/env\""), {"SILKLINE_TEST_"});
    ASSERT_TRUE(opener.Open("https://example.com"));
    opener.WaitForChildren();
    const std::string environment = Read("env");
    EXPECT_EQ(environment.find("hunter"), std::string::npos) << environment;
    EXPECT_NE(environment.find("SILKLINE_KEPT=kept\n"), std::string::npos) << environment;
    EXPECT_NE(environment.find("PATH="), std::string::npos) << "the rest is passed on";
    EXPECT_STREQ(getenv("SILKLINE_TEST_SECRET"), "hunter2") << "the game keeps its own";
    for (const char* name : {"SILKLINE_TEST_SECRET", "SILKLINE_TEST_SECRET_TOO", "SILKLINE_KEPT"})
        unsetenv(name);
}

TEST_F(SystemUrlOpenerTest, FailingOpenerIsReportedAsAWarning) {
    const std::string program = WriteOpener("exit 3");
    SystemUrlOpener opener(program);
    ASSERT_TRUE(opener.Open("https://example.com"));
    opener.WaitForChildren();
    EXPECT_EQ(log_.Texts(LogLevel::Warning),
              std::vector<std::string>{program + " could not open the URL (exit status 3)"});
}

TEST_F(SystemUrlOpenerTest, MissingProgramIsAnError) {
    SystemUrlOpener opener((dir_ / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://example.com"));
    opener.WaitForChildren();
    const auto errors = log_.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Could not start " + (dir_ / "no-such-opener").string(), 0), 0u)
        << errors[0];
}

TEST_F(SystemUrlOpenerTest, RefusedUrlStartsNothing) {
    SystemUrlOpener opener(WriteOpener("touch \"$dir/ran\""));
    EXPECT_FALSE(opener.Open("--new-window"));
    EXPECT_FALSE(opener.Open("https://a\nb"));
    opener.WaitForChildren();
    EXPECT_FALSE(Exists("ran"));
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 2u);
}

// The script holds on until the test lets it go, like a browser that stays open: Open and the
// opener's destruction must both return meanwhile, or this test never finishes.
TEST_F(SystemUrlOpenerTest, NeitherOpenNorDestructionWaitsForTheProgram) {
    const fs::path gate = dir_ / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    auto opener = std::make_unique<SystemUrlOpener>(WriteOpener("cat \"$dir/gate\" > /dev/null"));

    ASSERT_TRUE(opener->Open("https://example.com"));
    opener.reset();

    // Opening the write end blocks until the script has opened the read end, so the script is
    // known to be running; closing it lets the script finish.
    const int writer = open(gate.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    close(writer);
}

}  // namespace
}  // namespace silkline

/*
 * Checks how the store page's address is read from a settings file and from the environment, which
 * values are refused, and where the file is looked for. The environment is a map behind a lookup,
 * so the process's own variables play no part. Loading starts afresh at each call, and the
 * captured log shows what was ignored.
 */
#include "platform/screen/StorePageSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "tests/platform/deployment/EnvironmentLookup.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class StorePageSettingsTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& text) {
        fs::path file = directory.Path() / StorePageSettings::kFileName;
        std::ofstream(file) << text;
        return file;
    }
    StorePageSettings Load(const fs::path& file) {
        return StorePageSettings::Load(LookupIn(environment), file);
    }

    TempDirectory directory;
    std::map<std::string, std::string> environment;
    LogCapture log;
};

TEST_F(StorePageSettingsTest, NothingConfiguredMeansNoAddress) {
    EXPECT_EQ(Load(directory.Path() / "missing.conf").androidUrl, "");
    // An empty path counts as no file and, like a missing one, is passed over silently.
    EXPECT_EQ(Load({}).androidUrl, "");
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StorePageSettingsTest, TheFileIsReadAndTheEnvironmentWins) {
    // The comment line is skipped, and the blanks around the key and the value are trimmed.
    fs::path file = Write("# the listing\n  android_url = https://play.example.com/apps?id=a  \n");
    EXPECT_EQ(Load(file).androidUrl, "https://play.example.com/apps?id=a");
    environment[StorePageSettings::kAndroidUrlVariable] = "https://store.example.org/b";
    EXPECT_EQ(Load(file).androidUrl, "https://store.example.org/b");
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// A value that is no web address never reaches the game, and the warning says where it was
// without repeating it.
TEST_F(StorePageSettingsTest, AnythingButAWebAddressIsIgnoredWithAWarning) {
    fs::path file = Write(
        "android_url = file:///etc/passwd\n"
        "ios_url = https://elsewhere.example.com\n"
        "no equals sign\n"
        "android_url = https://play.example.com/ok\n");
    // A refused variable does not override the file's good value. Its warning comes last, after
    // those for the file.
    environment[StorePageSettings::kAndroidUrlVariable] = "javascript:alert(1)";
    EXPECT_EQ(Load(file).androidUrl, "https://play.example.com/ok");
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_THAT(warnings[0], HasSubstr("line 1"));
    EXPECT_THAT(warnings[1], HasSubstr("line 2"));
    EXPECT_THAT(warnings[2], HasSubstr("line 3"));
    EXPECT_THAT(warnings[3], HasSubstr(StorePageSettings::kAndroidUrlVariable));
    for (const std::string& line : warnings) {
        EXPECT_THAT(line, Not(HasSubstr("passwd")));
        EXPECT_THAT(line, Not(HasSubstr("alert")));
    }
}

TEST_F(StorePageSettingsTest, ADirectoryIsNoFile) {
    // Unlike a missing file, a directory in the file's place is worth a warning.
    fs::create_directory(directory.Path() / "store.conf.d");
    EXPECT_EQ(Load(directory.Path() / "store.conf.d").androidUrl, "");
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(StorePageSettingsTest, TheFileLivesInTheUsersConfigurationDirectory) {
    // Made once and used throughout: it sees the entries added to the map later.
    auto lookup = LookupIn(environment);
    // With neither variable set there is no place to look, and the empty path is one that loading
    // accepts.
    EXPECT_EQ(StorePageSettings::DefaultFile(lookup), fs::path());
    environment["HOME"] = "/home/player";
    EXPECT_EQ(StorePageSettings::DefaultFile(lookup), "/home/player/.config/silkline/store.conf");
    environment["XDG_CONFIG_HOME"] = "/etc/xdg-player";
    EXPECT_EQ(StorePageSettings::DefaultFile(lookup), "/etc/xdg-player/silkline/store.conf");
    // A relative configuration directory is ignored, and the path falls back to the one under
    // HOME.
    environment["XDG_CONFIG_HOME"] = "relative";
    EXPECT_EQ(StorePageSettings::DefaultFile(lookup), "/home/player/.config/silkline/store.conf");
}

}  // namespace
}  // namespace silkline::testing

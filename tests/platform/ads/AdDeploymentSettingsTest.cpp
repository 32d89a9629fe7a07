/*
 * Checks how the ad settings are put together from a key-value file and environment variables, and
 * which input is refused on the way. A test fills the environment map, writes a file into a
 * temporary directory of its own, calls Load() and compares both the settings and the captured
 * log. Without a usable sdk_key the result is test mode. The fixture's destructor ends every test
 * with a search of the log for the key.
 */
#include "platform/ads/AdDeploymentSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/Log.h"
#include "tests/platform/deployment/EnvironmentLookup.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Shaped like a real key, and never to be seen in the log.
const std::string kKey =
    "Secret_key_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";

class AdDeploymentSettingsTest : public ::testing::Test {
protected:
    // mkdtemp() replaces the X's inside the buffer it is given, so the pattern must be a writable
    // string and holds the real path afterwards.
    AdDeploymentSettingsTest() {
        std::string pattern = (fs::temp_directory_path() / "silkline-ads-XXXXXX").string();
        if (mkdtemp(pattern.data())) directory_ = pattern;
    }
    // The log is still alive here, since members go after the body. Bad values in the tests carry
    // the same Secret_key prefix as kKey, so a warning that quotes one of them fails here too.
    ~AdDeploymentSettingsTest() override {
        std::error_code error;
        fs::remove_all(directory_, error);
        // Nothing in any test may print the key.
        for (const std::string& line : log.Texts())
            EXPECT_THAT(line, Not(HasSubstr("Secret_key")));
    }

    fs::path Write(const std::string& text, mode_t mode = 0600, const char* name = "ads.conf") {
        fs::path file = directory_ / name;
        // The temporary stream closes at the end of this statement, so the text is written before
        // the mode changes. chmod() then sets exactly these bits, whatever the umask is.
        std::ofstream(file) << text;
        ::chmod(file.c_str(), mode);
        return file;
    }
    AdDeploymentSettings Load(const fs::path& file) {
        return AdDeploymentSettings::Load(LookupIn(environment), file);
    }

    std::map<std::string, std::string> environment;
    LogCapture log;
    fs::path directory_;
};

TEST_F(AdDeploymentSettingsTest, NothingConfiguredMeansTestMode) {
    AdDeploymentSettings settings = Load(directory_ / "missing.conf");
    EXPECT_TRUE(settings.IsTestMode());
    EXPECT_TRUE(settings.bannerId.empty());
    EXPECT_THAT(log.Texts(), IsEmpty()) << "a missing file is no fault";
}

TEST_F(AdDeploymentSettingsTest, TheFileIsReadAndTheEnvironmentWinsValueByValue) {
    // The banner line has outer spaces, none around the equals sign and a carriage return, yet
    // must give exactly its 16 characters. The empty rewarded_id must not draw a warning.
    fs::path file = Write(
        "# ad network of the store build\n"
        "sdk_key = " +
        kKey +
        "\n"
        "\n"
        "  banner_id=0123456789abcdef  \r\n"
        "interstitial_id = 1111111111111111\n"
        "rewarded_id =\n");
    environment["SILKLINE_ADS_INTERSTITIAL_ID"] = "2222222222222222";
    environment["SILKLINE_ADS_REWARDED_ID"] = "3333333333333333";
    environment["SILKLINE_ADS_BANNER_ID"] = "";  // set but empty: the file's value stays
    AdDeploymentSettings settings = Load(file);
    EXPECT_EQ(settings.sdkKey, kKey);
    EXPECT_FALSE(settings.IsTestMode());
    EXPECT_EQ(settings.bannerId, "0123456789abcdef");
    EXPECT_EQ(settings.interstitialId, "2222222222222222");
    EXPECT_EQ(settings.rewardedId, "3333333333333333");
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(AdDeploymentSettingsTest, AFileOthersCanReadOrChangeIsRefused) {
    // 0640 and 0604 open the file to readers, 0620 and 0602 to writers, so one extra bit for group
    // or others is enough to refuse it.
    for (mode_t mode : {0644, 0640, 0604, 0620, 0602}) {
        log.Clear();
        fs::path file = Write("sdk_key = " + kKey + "\n", mode);
        AdDeploymentSettings settings = Load(file);
        EXPECT_TRUE(settings.IsTestMode()) << std::oct << mode;
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_THAT(log.Texts(LogLevel::Warning)[0], HasSubstr(file.string()));
        EXPECT_THAT(log.Texts(LogLevel::Warning)[0], HasSubstr("chmod 600"));
    }
}

TEST_F(AdDeploymentSettingsTest, ALinkOrADirectoryIsRefused) {
    // The target has a good key and mode 0600, so only the link itself can be the reason for the
    // refusal.
    fs::path target = Write("sdk_key = " + kKey + "\n", 0600, "real.conf");
    fs::create_symlink(target, directory_ / "ads.conf");
    EXPECT_TRUE(Load(directory_ / "ads.conf").IsTestMode());
    fs::create_directory(directory_ / "dir.conf");
    EXPECT_TRUE(Load(directory_ / "dir.conf").IsTestMode());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(AdDeploymentSettingsTest, MalformedLinesAndValuesAreIgnoredWithoutRepeatingThem) {
    fs::path file = Write(
        "Secret_key_in_the_wrong_place\n"
        "sdk_kee = Secret_key_typo\n"
        "banner_id = ../../Secret_key\n"
        "sdk_key = Secret_key with spaces\n"
        "rewarded_id = 4444444444444444\n");
    environment["SILKLINE_ADS_INTERSTITIAL_ID"] = "$(Secret_key)";
    AdDeploymentSettings settings = Load(file);
    EXPECT_TRUE(settings.IsTestMode());
    EXPECT_TRUE(settings.bannerId.empty());
    EXPECT_TRUE(settings.interstitialId.empty());
    EXPECT_EQ(settings.rewardedId, "4444444444444444");
    std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    // Four warnings come from the file in line order, then one from the environment: no equals
    // sign, unknown name, bad banner_id, key with spaces, bad variable. The good fifth line is
    // still read. The assertion must stop the test before the indexing below.
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_THAT(warnings[0], HasSubstr("line 1"));
    EXPECT_THAT(warnings[2], HasSubstr("banner_id"));
    EXPECT_THAT(warnings[4], HasSubstr("SILKLINE_ADS_INTERSTITIAL_ID"));
}

TEST_F(AdDeploymentSettingsTest, TheFileLivesInTheUsersConfigurationDirectory) {
    // Made once while the map is still empty: the lookup has to read the live map, or the later
    // changes to environment would not show.
    auto lookup = LookupIn(environment);
    environment = {{"HOME", "/home/player"}};
    EXPECT_EQ(AdDeploymentSettings::DefaultFile(lookup), "/home/player/.config/silkline/ads.conf");
    environment["XDG_CONFIG_HOME"] = "/etc/xdg-player";
    EXPECT_EQ(AdDeploymentSettings::DefaultFile(lookup), "/etc/xdg-player/silkline/ads.conf");
    // A relative XDG_CONFIG_HOME counts as unset, so the path falls back to HOME. With neither
    // variable there is no path at all.
    environment["XDG_CONFIG_HOME"] = "relative/dir";
    EXPECT_EQ(AdDeploymentSettings::DefaultFile(lookup), "/home/player/.config/silkline/ads.conf");
    environment = {};
    EXPECT_TRUE(AdDeploymentSettings::DefaultFile(lookup).empty());
}

}  // namespace
}  // namespace silkline::testing

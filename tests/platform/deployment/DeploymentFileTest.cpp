/*
 * Checks how DeploymentFile hands on settings from a file and then from environment variables, and
 * when a file's permissions make it refuse the file. Load turns each value given to the callback
 * into a string with its index and source, so one comparison covers content, origin and order. The
 * environment is a map that LookupIn reads by reference, so the variables of the real process play
 * no part.
 */
#include "platform/deployment/DeploymentFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/platform/deployment/EnvironmentLookup.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class DeploymentFileTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& text, mode_t mode) {
        fs::path file = directory.Path() / "values.conf";
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the mode is set. The explicit chmod gives exactly `mode`, whereas the mode at creation
        // depends on the umask.
        std::ofstream(file) << text;
        ::chmod(file.c_str(), mode);
        return file;
    }
    // What `reader` hands on, as "index=value from source".
    std::vector<std::string> Load(const DeploymentFile& reader, const fs::path& file) {
        std::vector<std::string> values;
        reader.Load(LookupIn(environment), file,
                    [&values](size_t index, std::string value, const std::string& source) {
                        values.push_back(std::to_string(index) + "=" + value + " from " + source);
                    });
        return values;
    }

    TempDirectory directory;
    std::map<std::string, std::string> environment;
    LogCapture log;
    // A setting's position here is the index the callback receives: 0 for "first", 1 for "second".
    // Each pair holds the key used in the file and the variable's name.
    const std::vector<DeploymentFile::Setting> settings{{"first", "TEST_FIRST"},
                                                        {"second", "TEST_SECOND"}};
};

TEST_F(DeploymentFileTest, TheFileLineByLineThenTheEnvironmentInTheOrderOfTheSettings) {
    // File and map are both filled with "second" ahead of "first". The file's values come in line
    // order (1, then 0), the environment's in settings order (0, then 1), with the blanks around
    // "=" and around "  d " removed. Both sources are delivered, so a callback that overwrites
    // ends up with the environment's value.
    fs::path file = Write("second = b\nfirst=a\n", 0600);
    environment["TEST_SECOND"] = "  d ";
    environment["TEST_FIRST"] = "c";
    const std::string at = file.string() + " line ";
    EXPECT_THAT(
        Load(DeploymentFile("Test", settings), file),
        ElementsAre("1=b from second in " + at + "1", "0=a from first in " + at + "2",
                    "0=c from the variable TEST_FIRST", "1=d from the variable TEST_SECOND"));
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// Only a file that holds a secret must be its owner's alone; any other is read as it is found.
TEST_F(DeploymentFileTest, AFileOthersMayReadIsRefusedOnlyWhenItHoldsASecret) {
    fs::path file = Write("first = a\n", 0644);
    // Reading through a symbolic link must give the same verdict as reading its target, though the
    // warning names the path that was passed in.
    fs::path link = directory.Path() / "link.conf";
    fs::create_symlink(file, link);
    EXPECT_THAT(Load(DeploymentFile("Test", settings), file), ElementsAre(HasSubstr("0=a")));
    EXPECT_THAT(Load(DeploymentFile("Test", settings), link), ElementsAre(HasSubstr("0=a")));
    EXPECT_THAT(log.Lines(), IsEmpty());

    // The third argument marks the file as secret and supplies the words "a secret" in the
    // warning.
    EXPECT_THAT(Load(DeploymentFile("Test", settings, "a secret"), file), IsEmpty());
    EXPECT_THAT(Load(DeploymentFile("Test", settings, "a secret"), link), IsEmpty());
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre("Test: " + file.string() +
                                " holds a secret but other users may read or change it; it is "
                                "ignored (chmod 600 it)",
                            HasSubstr("Test: " + link.string())));
}

}  // namespace
}  // namespace silkline::testing

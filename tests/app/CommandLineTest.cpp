#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace silkline {
namespace {

TEST(CommandLineTest, ReadsTheOptionsAndRefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> arguments;
        bool help, headless;
        std::string dataDirectory;
        std::string error;
    };
    const Case cases[] = {
        {{}, false, false, "", ""},
        {{"--help"}, true, false, "", ""},
        {{"--headless", "--data-dir", "/tmp/x y"}, false, true, "/tmp/x y", ""},
        {{"--data-dir=/srv/save"}, false, false, "/srv/save", ""},
        {{"--data-dir"}, false, false, "", "--data-dir needs a directory"},
        {{"--data-dir="}, false, false, "", "--data-dir needs a directory"},
        {{"--fast"}, false, false, "", "unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        CommandLine line = CommandLine::Parse(c.arguments);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.headless, c.headless);
        EXPECT_EQ(line.dataDirectory, c.dataDirectory);
        EXPECT_EQ(line.error.value_or(""), c.error);
    }
}

}  // namespace
}  // namespace silkline

/*
 * Checks how command line arguments are parsed and what the help text mentions. Two tests run
 * tables of argument lists through Parse and compare the resulting fields; a bad argument is
 * reported in `error`, and an empty string in a table stands for no error. The third searches the
 * usage text for words.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace silkline {
namespace {

TEST(CommandLineTest, ReadsTheOptionsAndRefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> arguments;
        bool help, headless;
        std::string dataDirectory;
        std::string error;
    };
    // A value may follow as the next argument or after an equals sign, and a missing value and an
    // empty one give the same error.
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
        // Fields are compared in the failing cases too, so there they must keep their defaults.
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.headless, c.headless);
        EXPECT_EQ(line.dataDirectory, c.dataDirectory);
        EXPECT_EQ(line.error.value_or(""), c.error);
    }
}

TEST(CommandLineTest, WindowOptionsTakeTheirValues) {
    struct Case {
        std::vector<std::string> arguments;
        bool autoplay;
        std::string screenshot;
        uint64_t frames;
        std::string error;
    };
    // The frame count must be a whole positive number: "12x" is refused rather than read as 12,
    // and "-3" must not wrap to a huge unsigned value.
    const Case cases[] = {
        {{"--autoplay"}, true, "", 0, ""},
        {{"--screenshot", "shot.png", "--frames", "300"}, false, "shot.png", 300, ""},
        {{"--screenshot=a.png"}, false, "a.png", CommandLine::kScreenshotFrames, ""},
        {{"--frames=5", "--autoplay"}, true, "", 5, ""},
        {{"--screenshot"}, false, "", 0, "--screenshot needs a file name"},
        {{"--frames", "0"}, false, "", 0, "--frames needs a number of frames above 0"},
        {{"--frames", "12x"}, false, "", 0, "--frames needs a number of frames above 0"},
        {{"--frames", "-3"}, false, "", 0, "--frames needs a number of frames above 0"},
        {{"--frames"}, false, "", 0, "--frames needs a number of frames above 0"},
        {{"--headless", "--screenshot", "a.png"},
         false,
         "a.png",
         0,
         "--headless plays without a window: --autoplay, --screenshot and --timing need one"},
    };
    for (const Case& c : cases) {
        // Needs at least one argument in every case, since front() of an empty list is undefined.
        SCOPED_TRACE(c.arguments.front());
        CommandLine line = CommandLine::Parse(c.arguments);
        EXPECT_EQ(line.error.value_or(""), c.error);
        // After an error the other fields are not compared, so their values in those rows have no
        // effect.
        if (!c.error.empty()) continue;
        EXPECT_EQ(line.autoplay, c.autoplay);
        EXPECT_EQ(line.screenshot, c.screenshot);
        EXPECT_EQ(line.frames, c.frames);
    }
}

TEST(CommandLineTest, HelpListsEveryOptionAndTheKeys) {
    const std::string usage = CommandLine::Usage();
    // This list is kept by hand, so a new option is checked only once it is added here.
    for (const char* word : {"--headless", "--autoplay", "--screenshot", "--frames", "--timing",
                             "--data-dir", "--help", "Space", "Escape", "mouse"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace silkline

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace silkline {
namespace {

struct EscapeCase {
    std::string text;
    std::string line;
};

// Text from outside becomes part of one line that a terminal shows as it stands.
TEST(LogTest, EscapingKeepsTextOnOneLineWithControlsAndBrokenUtf8Written) {
    const EscapeCase cases[] = {
        {"plain text, 100 %", "plain text, 100 %"},
        {"Fran\xC3\xA7ois paid 5 \xE2\x82\xAC", "Fran\xC3\xA7ois paid 5 \xE2\x82\xAC"},
        // A file's bytes that would end the line and forge the next.
        {"chunk 'a\n[error] forged' not known", "chunk 'a\\n[error] forged' not known"},
        {"cr\rtab\tbell\a", "cr\\rtab\\tbell\\x07"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        // Not UTF-8: a lone continuation byte, an 8-bit CSI, an overlong slash, a cut sequence.
        {"a\x80z \x9b"
         "31m \xC0\xAF \xE2\x82",
         "a\\x80z \\x9b31m \\xc0\\xaf \\xe2\\x82"},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(Log::Escape(c.text), c.line);
}

}  // namespace
}  // namespace silkline

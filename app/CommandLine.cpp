#include "app/CommandLine.h"

namespace silkline {

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--data-dir" || argument.rfind("--data-dir=", 0) == 0) {
            std::string value;
            if (argument == "--data-dir") {
                if (i + 1 >= arguments.size()) {
                    line.error = "--data-dir needs a directory";
                    return line;
                }
                value = arguments[++i];
            } else {
                value = argument.substr(std::string("--data-dir=").size());
            }
            if (value.empty()) {
                line.error = "--data-dir needs a directory";
                return line;
            }
            line.dataDirectory = value;
        } else {
            line.error = "unknown option '" + argument + "'";
            return line;
        }
    }
    return line;
}

const char* CommandLine::Usage() {
    return "Usage: silkline [options]\n"
           "\n"
           "Silkline: a web-shooter, a disaster flight and a web swing, with coins to earn and\n"
           "items to unlock.\n"
           "\n"
           "Options:\n"
           "  --headless        play without a window: the autoplay drives the game through its\n"
           "                    controls and prints what happened\n"
           "  --data-dir DIR    keep the player's progress in DIR (default:\n"
           "                    $XDG_DATA_HOME/silkline, or ~/.local/share/silkline)\n"
           "  -h, --help        show this help\n";
}

}  // namespace silkline

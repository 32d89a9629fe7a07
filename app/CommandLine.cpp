/*
 * Turns the program's argument list into a CommandLine value in one pass from left to right, and
 * holds the help text. Flags are compared whole, while options with a value are recognised by
 * Matches and then read by TakeValue, which may move the loop's index on. The first argument that
 * cannot be read fills in the error and ends the pass, so the other fields then hold just what
 * came before it. Rules that involve several options are checked after the loop, which makes the
 * order of the arguments irrelevant to them.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace silkline {

namespace {

// The value of an option given as "--name value" or "--name=value"; false when it has none.
bool TakeValue(const std::vector<std::string>& arguments, size_t& i, const std::string& name,
               std::string& value) {
    // Expects an argument that Matches has accepted for the same name; a shorter one would make
    // substr throw.
    const std::string& argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size()) return false;
        // Moving the index makes the caller's loop skip the value. Whatever follows is taken, even
        // another option: "--data-dir --headless" gives a directory named "--headless".
        value = arguments[++i];
    } else {
        // The extra 1 skips the equals sign: for "--frames=30" the name has 8 characters, so the
        // value starts at 9 and is "30". "--frames=" gives an empty value, which counts as none.
        value = argument.substr(name.size() + 1);
    }
    return !value.empty();
}

// The equals sign is part of the compared prefix, so "--framesets" is not taken for "--frames".
bool Matches(const std::string& argument, const std::string& name) {
    return argument == name || argument.rfind(name + "=", 0) == 0;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool framesGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--autoplay") {
            line.autoplay = true;
        } else if (Matches(argument, "--data-dir")) {
            if (!TakeValue(arguments, i, "--data-dir", value)) {
                line.error = "--data-dir needs a directory";
                return line;
            }
            line.dataDirectory = value;
        } else if (Matches(argument, "--screenshot")) {
            if (!TakeValue(arguments, i, "--screenshot", value)) {
                line.error = "--screenshot needs a file name";
                return line;
            }
            line.screenshot = value;
        } else if (Matches(argument, "--timing")) {
            if (!TakeValue(arguments, i, "--timing", value)) {
                line.error = "--timing needs a file name";
                return line;
            }
            line.timing = value;
        } else if (Matches(argument, "--frames")) {
            uint64_t frames = 0;
            const bool read = TakeValue(arguments, i, "--frames", value);
            const auto [end, status] =
                std::from_chars(value.data(), value.data() + value.size(), frames);
            // Checking the end pointer refuses trailing text: "12x" parses as 12 but stops at the
            // x. Signs, an empty value and numbers too large for 64 bits come back as an error
            // status. Zero is refused because in this field it means no limit.
            if (!read || status != std::errc() || end != value.data() + value.size() ||
                frames == 0) {
                line.error = "--frames needs a number of frames above 0";
                return line;
            }
            line.frames = frames;
            framesGiven = true;
        } else {
            line.error = "unknown option '" + argument + "'";
            return line;
        }
    }
    if (line.headless && (!line.screenshot.empty() || line.autoplay || !line.timing.empty())) {
        line.error =
            "--headless plays without a window: --autoplay, --screenshot and --timing "
            "need one";
        return line;
    }
    // A screenshot needs a definite frame, so 0 cannot stay here. "--screenshot a.png" alone gives
    // 120, while adding "--frames 30" on either side of it keeps 30.
    if (!line.screenshot.empty() && !framesGiven) line.frames = kScreenshotFrames;
    return line;
}

// The text is a literal that lives as long as the program, so callers must not free it. Its 120 is
// typed in, not taken from kScreenshotFrames, so the two have to be changed together.
const char* CommandLine::Usage() {
    return "Usage: silkline [options]\n"
           "\n"
           "Silkline: a web-shooter, a disaster flight and a web swing, with coins to earn and\n"
           "items to unlock. With a display it opens a window; without one it plays the\n"
           "autoplay headless.\n"
           "\n"
           "Options:\n"
           "  --headless        play without a window: the autoplay drives the game through its\n"
           "                    controls and prints what happened\n"
           "  --autoplay        the same autoplay, in the window\n"
           "  --screenshot FILE run the frames (see --frames; 120 by default) and write the\n"
           "                    window's image to FILE as PNG, then stop; needs no display\n"
           "  --frames N        stop after N frames (at 60 frames a second of game time)\n"
           "  --timing FILE     write each frame's time and the time to the first frame to FILE\n"
           "  --data-dir DIR    keep the player's progress in DIR (default:\n"
           "                    $XDG_DATA_HOME/silkline, or ~/.local/share/silkline)\n"
           "  -h, --help        show this help\n"
           "\n"
           "Playing in the window:\n"
           "  left mouse button the finger: press, release and click the controls\n"
           "  Space             fire a web\n"
           "  1, 2, 3           the lightning, acid and fire super shots, once charged\n"
           "  Return            confirm the open dialog (watch, buy, collect)\n"
           "  Escape            close the open dialog or panel; leave the web swing; close a\n"
           "                    full-screen ad\n"
           "  F, V              collect the free reward, the video reward\n"
           "  arrows, W A S D   the movement axes (Horizontal, Vertical)\n"
           "  closing the window saves the game and quits\n"
           "\n"
           "Ads are the simulated network's test ads: a banner at the bottom, interstitials and\n"
           "rewarded videos over the whole screen. A click closes them; a video pays when its\n"
           "countdown ends.\n";
}

}  // namespace silkline

#pragma once
#include <string>

namespace pelk {

// The optional window size (and an unused 0/1 flag) from the command line, or one of
// the options that answer without opening a window.
struct CommandLine {
    enum class Ask { Play, Help, Version, UnknownOption };

    int width = 1680;
    int height = 1050;
    bool printExecuting = false;  // at least two arguments were given
    std::string error;            // the failure message, empty when the line is fine
    Ask ask = Ask::Play;
    std::string option;           // the option not known, for UnknownOption
};

// An argument starting with "-" and then a letter or a second "-" is an option wherever
// it stands: --help (or -h) and --version answer, any other is unknown. Otherwise
// formatted stream extraction: "1920x" reads as 1920, letters or an out-of-range number
// fail; the third argument must read as 0 or 1.
CommandLine parseCommandLine(int argc, const char* const* argv);

// --help's text for zorvel or zorvel-fullscreen, ending in a line break.
std::string commandLineUsage(bool fullscreen);
// --version's line, ending in a line break.
std::string commandLineVersion(bool fullscreen);
// What an unknown option prints on standard error: which one, then the usage.
std::string commandLineUnknownOption(bool fullscreen, const std::string& option);

}  // namespace pelk

/*
 * Turns the argument list into a CommandLine and builds the texts that answer it. Options are
 * looked for first and end the parse at once; only a line without them is read by position as
 * width, height and flag. Nothing here prints or exits: the outcome goes back in ask, option and
 * error for the caller to act on.
 */
#include "app/CommandLine.h"

#include "zorvel/Version.h"

#include <cctype>
#include <sstream>

namespace pelk {

namespace {
bool readInt(const char* text, int& value) {
    // Reads into a local, since a failed extraction still writes to its target (0 for letters):
    // value keeps what it had, so a bad WIDTH leaves 1680.
    std::istringstream stream(text);
    int read = 0;
    stream >> read;
    if (stream.fail()) return false;
    value = read;
    return true;
}

// "-5" stays a (negative) size, as it always was; "-x" and "--x" are options.
bool isOption(const char* text) {
    // A lone "-" is no option, as text[1] is then the terminating zero. The cast is needed because
    // isalpha is undefined for a negative char.
    return text[0] == '-' && (text[1] == '-' || std::isalpha(static_cast<unsigned char>(text[1])));
}

const char* programName(bool fullscreen) { return fullscreen ? "zorvel-fullscreen" : "zorvel"; }
}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        // The first option decides, even after a size: "800 600 --help" asks for help and leaves
        // width and height at their defaults.
        if (!isOption(argv[i])) continue;
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            line.ask = CommandLine::Ask::Help;
        } else if (option == "--version") {
            line.ask = CommandLine::Ask::Version;
        } else {
            line.ask = CommandLine::Ask::UnknownOption;
            line.option = option;
        }
        return line;
    }
    // argc counts the program's name, so 3 means two arguments; a lone WIDTH is passed over
    // without an error.
    if (argc >= 3) {
        line.printExecuting = true;
        if (!readInt(argv[1], line.width)) {
            line.error = "Fail in first command line!";
            return line;
        }
        if (!readInt(argv[2], line.height)) {
            line.error = "Fail in second command line!";
            return line;
        }
    }
    if (argc >= 4) {
        std::istringstream stream(argv[3]);
        bool flag = false;
        // Without boolalpha a bool reads only from 0 or 1, so "2" and "true" both fail.
        stream >> flag;
        if (stream.fail()) {
            line.error = "Fail in thrid command line!";
            return line;
        }
    }
    return line;
}

std::string commandLineUsage(bool fullscreen) {
    const std::string name = programName(fullscreen);
    return "usage: " + name + " [WIDTH HEIGHT [0|1]]\n"
           "       " + name + " --help | --version\n"
           "Zorvel: roll a marble down ramps and curves and collect every ring against the clock.\n"
           "  WIDTH HEIGHT  the window's size in pixels for this run (else the options file's, or 1680 1050)\n"
           "  0|1           accepted after the size and not used\n"
           "  -h, --help    print this help and exit\n"
           "  --version     print the version and exit\n" +
           std::string(fullscreen ? "It starts full screen unless the options say otherwise.\n"
                                  : "It starts in a window unless the options say otherwise.\n") +
           "On the start screen H lists every key and O opens the options. See " + name + "(6).\n";
}

std::string commandLineVersion(bool fullscreen) { return std::string(programName(fullscreen)) + " " + gameVersion + "\n"; }

std::string commandLineUnknownOption(bool fullscreen, const std::string& option) {
    return std::string(programName(fullscreen)) + ": unknown option " + option + "\n" + commandLineUsage(fullscreen);
}

}  // namespace pelk

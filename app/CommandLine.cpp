/*
 * Reads the window size from the arguments into a CommandLine, stopping at the first one that
 * fails to parse with its message in error.
 */
#include "app/CommandLine.h"

#include <sstream>

namespace pelk {

namespace {
// Leaves value alone on failure, so the default width or height stays.
bool readInt(const char* text, int& value) {
    std::istringstream stream(text);
    int read = 0;
    stream >> read;
    if (stream.fail()) return false;
    value = read;
    return true;
}
}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // argv[0] counts too: a lone width gives argc 2 and is ignored.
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
        stream >> flag;
        if (stream.fail()) {
            line.error = "Fail in thrid command line!";
            return line;
        }
    }
    return line;
}

}  // namespace pelk

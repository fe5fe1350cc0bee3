#pragma once
#include <string>

namespace pelk {

// The optional window size (and an unused 0/1 flag) from the command line.
struct CommandLine {
    int width = 1680;
    int height = 1050;
    bool printExecuting = false;  // at least two arguments were given
    std::string error;            // the failure message, empty when the line is fine
};

// Formatted stream extraction: "1920x" reads as 1920, letters or an
// out-of-range number fail; the third argument must read as 0 or 1.
CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace pelk

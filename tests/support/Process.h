#pragma once
// Runs a program as a child process for end-to-end tests.
#include <string>
#include <vector>

namespace pelk::test {

struct ProcessResult {
    int exitCode = -1;      // 0..255, or -1 when killed by a signal / timed out
    int signal = 0;         // the terminating signal, if any
    bool timedOut = false;
    std::string output;     // standard output and standard error, interleaved
};

// Standard input is /dev/null so a console pause never waits. Kills the child
// after timeoutSeconds.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                         double timeoutSeconds = 60.0);

// A fresh temporary directory holding a copy of the staged data tree
// (PELK_Zorvel/...), for tests that change or break files. Removed by the caller.
std::string makeStagedCopy();
void removeTree(const std::string& path);

// Paths of the built programs.
std::string zorvelBinary();
std::string zorvelFullscreenBinary();

}  // namespace pelk::test

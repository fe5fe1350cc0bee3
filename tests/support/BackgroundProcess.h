#pragma once
// A child process left running while the test talks to it; its standard output and
// standard error go to a file. Whatever happens, the destructor ends it by its pid.
#include <sys/types.h>

#include <string>
#include <vector>

namespace pelk::test {

class BackgroundProcess {
public:
    // Standard input is /dev/null, so a console pause never waits.
    BackgroundProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                      const std::string& outputPath);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid > 0; }
    pid_t id() const { return pid; }
    bool running();
    // False when it is still running after the time.
    bool waitForExit(double seconds);
    // Sends the signal and reaps the child.
    void killAndWait(int signal);

    // Valid once it has ended: the exit status 0..255, or -1 when a signal ended it.
    int exitCode() const { return status; }
    std::string output() const;

private:
    void reaped(int waitStatus);

    pid_t pid = -1;
    bool ended = false;
    int status = -1;
    std::string outputPath;
};

}  // namespace pelk::test

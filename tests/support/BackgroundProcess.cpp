/*
 * Runs a program beside the test and tracks it until it has been reaped. The constructor forks and
 * redirects the child's streams; running() polls, and waitForExit() and killAndWait() build on it.
 * Once the child is reaped, ended stops further use of the pid, which the system may hand to
 * another process.
 */
#include "tests/support/BackgroundProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace pelk::test {

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                                     const std::string& outputFile)
    : outputPath(outputFile) {
    pid = fork();
    if (pid == 0) {
        // Runs in the child after the fork. Setup failures leave through _exit, which skips the
        // exit handlers and stdio buffers inherited from the test, and show up as exit code 127.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the argument list by this null pointer. It does no PATH search,
        // so argv must hold at least the program's path.
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
}

BackgroundProcess::~BackgroundProcess() {
    if (running()) killAndWait(SIGKILL);
}

void BackgroundProcess::reaped(int waitStatus) {
    ended = true;
    // A child ended by a signal has no exit status, so status keeps its -1.
    if (WIFEXITED(waitStatus)) status = WEXITSTATUS(waitStatus);
}

bool BackgroundProcess::running() {
    if (pid <= 0 || ended) return false;
    int waitStatus = 0;
    if (waitpid(pid, &waitStatus, WNOHANG) != pid) return true;
    reaped(waitStatus);
    return false;
}

bool BackgroundProcess::waitForExit(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        // Checked after the poll, so even a wait of 0 seconds notices a child that has already
        // ended.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void BackgroundProcess::killAndWait(int signalNumber) {
    if (!running()) return;
    kill(pid, signalNumber);
    int waitStatus = 0;
    if (waitpid(pid, &waitStatus, 0) == pid) reaped(waitStatus);
}

std::string BackgroundProcess::output() const {
    std::ifstream file(outputPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace pelk::test

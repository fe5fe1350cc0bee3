/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe, and reaches
 * it afterwards by running xdotool and other programs under env with DISPLAY set. The constructor
 * leaves either a display name or a failure text, and the later calls build on that name. No X
 * connection is held here, so each key event or window search is a child process of its own. The
 * destructor ends the server and reaps it.
 */
#include "tests/support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace pelk::test {

namespace {

using Clock = std::chrono::steady_clock;

// Ended, even if its parent has not reaped it yet.
bool gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state letter stands two places after the last parenthesis: in "12 (a b) Z 1" the
    // parenthesis is at index 7 and the Z at index 9. A line too short to hold a state counts as
    // ended.
    const std::size_t close = line.rfind(')');  // the name may hold spaces and parentheses
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

// Fixed notation for xdotool's sleep: 0.25 becomes "0.250", and a time under half a millisecond
// becomes "0.000".
std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

}  // namespace

PrivateDisplay::PrivateDisplay() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        failure = "no pipe for -displayfd";
        return;
    }
    // pipe() sets no close-on-exec flag, so this descriptor number is still valid inside Xvfb
    // after the exec.
    const std::string fd = std::to_string(pipeFds[1]);
    serverPid = fork();
    if (serverPid < 0) {
        failure = "fork failed";
        close(pipeFds[0]);
        close(pipeFds[1]);
        return;
    }
    if (serverPid == 0) {
        // A test killed by its timeout must not leave its server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeFds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1680x1050x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when the exec failed. _exit skips the exit handlers and the unflushed stdio
        // buffers that fork copied from the test process.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would never see end of file when the
    // server dies early.
    close(pipeFds[1]);

    // Xvfb writes the number once it accepts clients.
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    bool done = false;
    while (!done && Clock::now() < deadline) {
        pollfd waitFor = {pipeFds[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, so the wait passes the
        // 20 s by about one 200 ms slice at most.
        if (poll(&waitFor, 1, 200) <= 0) continue;
        char c = 0;
        const ssize_t n = read(pipeFds[0], &c, 1);
        if (n <= 0) break;  // the server ended without a number
        if (c == '\n') {
            done = true;
        } else {
            number += c;
        }
    }
    close(pipeFds[0]);
    // serverPid stays set on this path, so the destructor still ends a server that started but
    // reported nothing.
    if (!done || number.empty()) {
        failure = "Xvfb reported no display number";
        return;
    }
    displayName = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    // A failed pipe or fork leaves -1 here, and kill(-1) would signal every process this user may
    // signal.
    if (serverPid <= 0) return;
    kill(serverPid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // waitpid gives 0 while the server still runs; its pid or an error ends the loop. After 5 s
    // SIGKILL follows, and the blocking wait then reaps the child.
    while (waitpid(serverPid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(serverPid, SIGKILL);
            waitpid(serverPid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> PrivateDisplay::command(const std::vector<std::string>& argv) const {
    // env looks the program up in PATH, which the execv in runProcess does not do, so argv may
    // begin with a bare name such as "xdotool".
    std::vector<std::string> full = {"/usr/bin/env", "DISPLAY=" + displayName};
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

ProcessResult PrivateDisplay::run(const std::vector<std::string>& argv, const std::string& workingDirectory,
                                  double timeoutSeconds) const {
    return runProcess(command(argv), workingDirectory, timeoutSeconds);
}

bool PrivateDisplay::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProcessResult result = run(argv);
    return !result.timedOut && result.exitCode == 0;
}

unsigned long PrivateDisplay::findGameWindow(pid_t pid, double secondsToWait) const {
    const auto deadline = Clock::now() + std::chrono::duration<double>(secondsToWait);
    while (Clock::now() < deadline) {
        const ProcessResult found = run(
            {"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", "^Zorvel$"});
        std::istringstream ids(found.output);
        unsigned long id = 0;
        // When several windows match, the first id printed is taken.
        if (found.exitCode == 0 && ids >> id) return id;
        // An ended process can open no window any more, so the rest of the wait is skipped.
        if (gone(pid)) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

bool PrivateDisplay::focus(unsigned long window) const {
    return xdotool({"windowfocus", "--sync", std::to_string(window)});
}

bool PrivateDisplay::holdKeys(const std::vector<std::string>& keys, double secondsHeld) const {
    // One xdotool run, so the hold is not stretched by starting a second process.
    std::vector<std::string> arguments = {"keydown"};
    // Keys {"ctrl", "a"} held for 0.25 s become "keydown ctrl a sleep 0.250 keyup a ctrl". The
    // hold must stay below the 20 s default limit of run(), which would kill xdotool before its
    // keyup.
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    arguments.push_back("sleep");
    arguments.push_back(seconds(secondsHeld));
    arguments.push_back("keyup");
    arguments.insert(arguments.end(), keys.rbegin(), keys.rend());
    return xdotool(arguments);
}

// No keyup is sent here: the keys are released by a later keysUp, which takes the list in the same
// order and reverses it itself.
bool PrivateDisplay::keysDown(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"keydown"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return xdotool(arguments);
}

bool PrivateDisplay::keysUp(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"keyup"};
    arguments.insert(arguments.end(), keys.rbegin(), keys.rend());
    return xdotool(arguments);
}

}  // namespace pelk::test

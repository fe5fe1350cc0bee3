#pragma once
// An X server of the test's own (Xvfb), so that keys sent to one game never reach
// another: on a shared display two game windows steal each other's focus and keys.
// Only the children started through it see the display; the test process keeps its own.
#include "tests/support/Process.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace pelk::test {

class PrivateDisplay {
public:
    // Starts Xvfb with a screen of the game's default size; Xvfb picks a free number
    // itself (-displayfd), so parallel tests never race for one.
    PrivateDisplay();
    ~PrivateDisplay();  // ends the server by its pid
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ok() const { return !displayName.empty(); }
    const std::string& name() const { return displayName; }  // ":N"
    const std::string& error() const { return failure; }

    // argv run through env with DISPLAY set, for runProcess or BackgroundProcess.
    std::vector<std::string> command(const std::vector<std::string>& argv) const;
    ProcessResult run(const std::vector<std::string>& argv, const std::string& workingDirectory = "",
                      double timeoutSeconds = 20.0) const;

    // xdotool on this display; false when it fails.
    bool xdotool(const std::vector<std::string>& arguments) const;
    // The visible window called exactly "Zorvel" that process pid opened; 0 if none
    // shows within the time.
    unsigned long findGameWindow(pid_t pid, double seconds) const;
    // Gives the window the keyboard, so XTEST keys reach it wherever the pointer is.
    bool focus(unsigned long window) const;
    // Presses the keys (X key names, in order), holds them, releases them in reverse.
    // The game polls keys once per frame: hold longer than one frame.
    bool holdKeys(const std::vector<std::string>& keys, double seconds) const;
    bool keysDown(const std::vector<std::string>& keys) const;
    bool keysUp(const std::vector<std::string>& keys) const;

private:
    pid_t serverPid = -1;
    std::string displayName;
    std::string failure;
};

}  // namespace pelk::test

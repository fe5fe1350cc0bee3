/*
 * Runs a program with its output captured through one pipe, watching the pipe and the child in
 * turn until the child ends or its time runs out. runProcess wraps that single run and repeats it
 * while the output shows one known start failure. The other functions make and remove throwaway
 * copies of the staged data tree and name the built programs.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace pelk::test {

namespace {

ProcessResult runProcessOnce(const std::vector<std::string>& argv, const std::string& workingDirectory,
                             double timeoutSeconds) {
    ProcessResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        // A folder that cannot be entered gives exit code 127, the same as a failed exec.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so the first argument must be a path to the program.
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    // Reads must not block, or a silent child would keep the loop from reaching its deadline
    // check. Draining on each pass also keeps a talkative child from stalling on a full pipe.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    bool exited = false;
    char buffer[4096];
    while (!exited) {
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ssize_t n;
    // Blocking again, to collect what the child wrote between the last drain and its end. This
    // read ends once every holder of the write end has closed it, including processes the child
    // itself started.
    fcntl(pipeFds[0], F_SETFL, 0);
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    // After a timeout kill the status normally holds SIGKILL, so signal is set and exitCode stays
    // -1.
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                         double timeoutSeconds) {
    // Xvfb now and then refuses a connection while other clients connect at once; the
    // game then ends with "Failed to init glfw" before doing anything. Try again.
    ProcessResult result;
    // Each attempt gets the full timeout, so a 60 s limit can add up to about four minutes. The
    // fourth result is returned even if it still holds the message.
    for (int attempt = 0; attempt < 4; ++attempt) {
        result = runProcessOnce(argv, workingDirectory, timeoutSeconds);
        if (result.output.find("Failed to init glfw") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return result;
}

std::string makeStagedCopy() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/zorvel-stage-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array; dir points into
    // it and is copied into the returned string.
    const char* dir = mkdtemp(pattern);
    if (!dir) return {};
    fs::copy(fs::path(ZORVEL_STAGE_DIR) / "PELK_Zorvel", fs::path(dir) / "PELK_Zorvel", fs::copy_options::recursive);
    return dir;
}

void removeTree(const std::string& path) {
    // With an error code remove_all does not throw for a failed removal, so a leftover folder
    // fails no test.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string zorvelBinary() { return std::string(ZORVEL_BIN_DIR) + "/zorvel"; }
std::string zorvelFullscreenBinary() { return std::string(ZORVEL_BIN_DIR) + "/zorvel-fullscreen"; }

}  // namespace pelk::test

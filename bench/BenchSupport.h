#pragma once
// Shared by the whole-game benchmarks: a hidden 3.3 core window at the game's
// size, a private copy of the staged data tree to run in, a still player, and
// wall-clock statistics.
#include "game/input/NoDevices.h"
#include "platform/WindowSize.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace pelk::bench {

// The game's size, the window's the benchmarks open and set the game up for.
inline constexpr WindowSize gameSize{1680, 1050};

// Window and context creation is not what the benchmarks measure: made once, hidden.
inline GLFWwindow* openHiddenWindow(int width, int height) {
    if (!glfwInit()) {
        std::fprintf(stderr, "glfwInit failed (is DISPLAY set?)\n");
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, "Zorvel", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "glfwCreateWindow failed\n");
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "glewInit failed\n");
        return nullptr;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // What the main loop sets before it builds the game.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, width, height);
    return window;
}

// One measurement in a fresh child process with its own hidden window at the
// game's size, so every run meets a cold driver: measure(window) runs there and
// its plain-data result comes back through a pipe. False when the child fails.
template <typename Result, typename Measure>
bool measureInChild(Result& result, Measure measure) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        GLFWwindow* window = openHiddenWindow(gameSize.width, gameSize.height);
        if (!window) _exit(1);
        const Result measured = measure(window);
        std::fflush(stdout);
        const bool written = write(fds[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    const bool complete = read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the benchmark inside a fresh copy of the staged data tree, so a won race
// or a broken file never touches the build's stage; removed on destruction.
class StagedDirectory {
public:
    StagedDirectory() {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/zorvel-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return;
        std::error_code error;
        fs::copy(fs::path(ZORVEL_STAGE_DIR) / "PELK_Zorvel", fs::path(dir) / "PELK_Zorvel",
                 fs::copy_options::recursive, error);
        if (error) {
            std::fprintf(stderr, "no staged data tree in %s (build the stage-data target): %s\n", ZORVEL_STAGE_DIR,
                         error.message().c_str());
            fs::remove_all(dir, error);
            return;
        }
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd) || chdir(dir) != 0) {
            fs::remove_all(dir, error);
            return;
        }
        previous = cwd;
        path = dir;
    }
    ~StagedDirectory() {
        if (path.empty()) return;
        if (chdir(previous.c_str()) != 0) std::perror("chdir");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    StagedDirectory(const StagedDirectory&) = delete;
    StagedDirectory& operator=(const StagedDirectory&) = delete;

    bool ok() const { return !path.empty(); }

private:
    std::string path;
    std::string previous;
};

// No keys, the mouse resting where the controller puts it: the camera stays put.
using StillInput = NoDevices;

inline double nowMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of the whole process, the driver's worker threads included: less
// sensitive than wall time to other programs sharing the two cores.
inline double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// CPU time of the calling thread alone: what the game's own thread spends
// issuing GL calls (and the driver's work done inside them).
inline double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// q in 0..1 of the sorted samples, nearest rank.
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const std::size_t rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// The machine's load average, printed beside wall-clock figures.
inline double loadAverage() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

}  // namespace pelk::bench

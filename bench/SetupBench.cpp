// Game setup with the shipped course: the start picture presented (what the game shows
// before it builds the rest, StartSplash), then the Game from its first GL call to
// its last object, glFinish included. The window and its context are made
// beforehand and are not part of the figure; its release follows untimed.
//
// The game sets up once per process, and the driver's first use of a feature
// (llvmpipe compiles its blit and clear shaders on demand) lands in that one
// setup. So each run is a fresh child process that times a cold setup, the
// one the player waits for, and then a second, warm one in the same process.
//
//   bench_SetupBench [runs]     (default 7; DISPLAY must name an X server)
#include "app/Game.h"
#include "app/StartSplash.h"
#include "bench/BenchSupport.h"
#include "tests/support/TestConsole.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct RunTimes {
    double firstPicture = 0.0;
    double firstPictureCpu = 0.0;
    double cold = 0.0;
    double coldCpu = 0.0;
    double warm = 0.0;
    double warmCpu = 0.0;
};

void timedSetup(GLFWwindow* window, double& wall, double& cpu) {
    glFinish();
    const double start = pelk::bench::nowMilliseconds();
    const double cpuStart = pelk::bench::cpuMilliseconds();
    auto game = std::make_unique<pelk::Game>(window, pelk::bench::gameSize);
    glFinish();
    wall = pelk::bench::nowMilliseconds() - start;
    cpu = pelk::bench::cpuMilliseconds() - cpuStart;
    game.reset();
    glFinish();
}

// As the game starts: the start picture on screen first, the rest built behind it.
void timedStart(GLFWwindow* window, RunTimes& times) {
    glFinish();
    const double start = pelk::bench::nowMilliseconds();
    const double cpuStart = pelk::bench::cpuMilliseconds();
    pelk::StartSplash splash(pelk::bench::gameSize, pelk::testConsole());
    splash.draw();
    glfwSwapBuffers(window);
    glFinish();
    times.firstPicture = pelk::bench::nowMilliseconds() - start;
    times.firstPictureCpu = pelk::bench::cpuMilliseconds() - cpuStart;
    timedSetup(window, times.cold, times.coldCpu);
}

// In a fresh process: a cold and a warm setup.
RunTimes setUpTwice(GLFWwindow* window) {
    RunTimes times;
    timedStart(window, times);
    timedSetup(window, times.warm, times.warmCpu);
    glfwTerminate();
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // Every child starts in the same private copy of the data tree.
    pelk::bench::StagedDirectory stage;
    if (!stage.ok()) return 1;

    std::vector<double> firstPicture;
    std::vector<double> firstPictureCpu;
    std::vector<double> cold;
    std::vector<double> coldCpu;
    std::vector<double> warm;
    const double loadBefore = pelk::bench::loadAverage();
    for (int run = 0; run < runs; ++run) {
        RunTimes times;
        if (!pelk::bench::measureInChild(times, setUpTwice)) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        firstPicture.push_back(times.firstPicture);
        firstPictureCpu.push_back(times.firstPictureCpu);
        cold.push_back(times.cold);
        coldCpu.push_back(times.coldCpu);
        warm.push_back(times.warm);
        std::printf("run %d: start picture %.1f ms (cpu %.1f ms), cold setup %.1f ms (cpu %.1f ms), warm setup %.1f ms (cpu %.1f ms)\n", run + 1,
                    times.firstPicture, times.firstPictureCpu, times.cold, times.coldCpu, times.warm, times.warmCpu);
        std::fflush(stdout);
    }
    std::printf("%d runs, load average %.2f before, %.2f after\n", runs, loadBefore, pelk::bench::loadAverage());
    std::printf("start picture on screen median %.1f ms, max %.1f ms; cpu median %.1f ms\n",
                pelk::bench::quantile(firstPicture, 0.5), pelk::bench::quantile(firstPicture, 1.0),
                pelk::bench::quantile(firstPictureCpu, 0.5));
    std::printf("warm setup median %.1f ms, min %.1f ms\n", pelk::bench::quantile(warm, 0.5),
                pelk::bench::quantile(warm, 0.0));
    std::printf("setup median %.1f ms, min %.1f ms, max %.1f ms; cpu median %.1f ms\n",
                pelk::bench::quantile(cold, 0.5), pelk::bench::quantile(cold, 0.0), pelk::bench::quantile(cold, 1.0),
                pelk::bench::quantile(coldCpu, 0.5));
    return 0;
}

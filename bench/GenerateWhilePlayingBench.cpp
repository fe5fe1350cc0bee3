// K in the editor while the race goes on: the frames drawn while a course is
// generated and proven, against the same frames without. The longest frame while
// proving is what a player would feel as a hitch.
#include "app/Game.h"
#include "bench/BenchSupport.h"
#include "effects/MyCollision.h"
#include "game/Controls.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

constexpr int kWidth = 1680;
constexpr int kHeight = 1050;

class HeldKeys : public pelk::Input {
public:
    pelk::KeyFrame keys() override { return pelk::KeyFrame::of(held, std::set<int>{}); }
    void getCursorPos(double& x, double& y) override {
        x = kWidth / 2.0;
        y = kHeight / 2.0;
    }
    void setCursorPos(double, double) override {}
    std::set<int> held;
};

// One pass of the main loop's body, timed in milliseconds. dt: the last frame's
// length, the update's dt as in the main loop; this frame's length on return.
double frame(pelk::Game& game, double& dt) {
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.update(dt);
    game.render();
    glFinish();
    dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return dt * 1000.0;
}

// Takes a copy because it sorts. For 60 frames the median is times[30] and p95 is times[57]; both
// indexes stay below the size for any non-empty list.
void report(const char* name, std::vector<double> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    std::printf("%-28s %4zu frames: median %7.1f ms, p95 %7.1f ms, longest %7.1f ms\n", name, times.size(),
                times[times.size() / 2], times[times.size() * 95 / 100], times.back());
}

}  // namespace

int main() {
    GLFWwindow* window = pelk::bench::openHiddenWindow(kWidth, kHeight);
    if (!window) return 1;
    int status = 0;
    {
        pelk::bench::StagedDirectory stage;
        if (!stage.ok()) return 1;
        auto game = std::make_unique<pelk::Game>(window, pelk::WindowSize{kWidth, kHeight});
        pelk::Controls* const controls = &game->controller();
        const auto frame = [&game](double& frameDt) { return ::frame(*game, frameDt); };
        HeldKeys keys;
        controls->setInput(&keys);
        double dt = 1.0 / 60.0;
        controls->startRace(true);
        for (int i = 0; i < 10; ++i) frame(dt);
        keys.held = {GLFW_KEY_E};
        frame(dt);
        keys.held.clear();
        for (int i = 0; i < 10; ++i) frame(dt);

        std::vector<double> plain;
        for (int i = 0; i < 60; ++i) plain.push_back(frame(dt));

        std::ostringstream printed;
        std::streambuf* console = std::cout.rdbuf(printed.rdbuf());
        keys.held = {GLFW_KEY_K};
        std::vector<double> proving;
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0.0;
        while (printed.str().find("course") == std::string::npos && seconds < 120.0) {
            proving.push_back(frame(dt));
            keys.held.clear();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        std::cout.rdbuf(console);
        std::printf("%s", printed.str().c_str());
        report("editing, race going on", plain);
        report("while a course is proven", proving);
        std::printf("course proven after %.2f s of play\n", seconds);
        if (printed.str().find("Generated course") == std::string::npos) status = 1;
        controls->setInput(nullptr);
        game.reset();
    }
    glfwTerminate();
    return status;
}

// The real frame loop (runGame) around stand-in stages, for the loop's own tests: setup
// takes a known time, each update prints the frame time it is given, the third frame
// leaves a GL error, and the sixth closes the window.
#include "app/FrameStages.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace pelk {
namespace {

void sleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class ProbeStages : public FrameStages {
public:
    ProbeStages() { sleepMilliseconds(600); }
    ~ProbeStages() override { std::printf("teardown\n"); }
    KeyFrame beginInputFrame() override { return {}; }
    bool optionsOpen() const override { return false; }
    bool mayQuit() override { return true; }
    void update(double dt) override {
        ++frames;
        std::printf("frame %d frameTime %.6f\n", frames, dt);
        std::fflush(stdout);
        sleepMilliseconds(50);
    }
    void render() override {
        if (frames == 3) glBindTexture(0x1234, 0);  // GL_INVALID_ENUM, left pending
        if (frames == 6) glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE);
    }
    void pace() override {}

private:
    int frames = 0;
};

}  // namespace
}  // namespace pelk

int main(int, char** argv) {
    return pelk::runGame(1, argv, false, [](GLFWwindow*, pelk::WindowSize) -> std::unique_ptr<pelk::FrameStages> {
        return std::make_unique<pelk::ProbeStages>();
    });
}

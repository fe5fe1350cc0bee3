// The real frame loop (runGame) around stand-in stages, for the loop's own tests: setup
// takes a known time, each update prints the frame time it is given, the third frame leaves
// a GL error, and the sixth closes the window. The stand-ins replace the game's stages
// at link time (the linker takes no archive member for a symbol already defined), so
// they are declared here rather than taken from the program entry's header.
#include "game/input/KeyFrame.h"
#include "platform/WindowSize.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace pelk {

void setupGame(GLFWwindow* window, WindowSize size);
void teardownGame();
void updateFrame(double dt);
void renderFrame();
void paceFrame();
bool mayQuit();
bool optionsScreenOpen();
KeyFrame beginInputFrame();
int runGame(int argc, char** argv, bool fullscreen);

namespace {
int frames = 0;

void sleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
}  // namespace

void setupGame(GLFWwindow*, WindowSize) { sleepMilliseconds(600); }

void teardownGame() { std::printf("teardown\n"); }

void updateFrame(double dt) {
    ++frames;
    std::printf("frame %d frameTime %.6f\n", frames, dt);
    std::fflush(stdout);
    sleepMilliseconds(50);
}

bool mayQuit() { return true; }

bool optionsScreenOpen() { return false; }

void paceFrame() {}

KeyFrame beginInputFrame() { return {}; }

void renderFrame() {
    if (frames == 3) glBindTexture(0x1234, 0);  // GL_INVALID_ENUM, left pending
    if (frames == 6) glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE);
}

}  // namespace pelk

int main(int, char** argv) { return pelk::runGame(1, argv, false); }

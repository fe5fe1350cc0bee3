/*
 * Provides the one hidden GL window that the tests of a process share. The first successful
 * ensureGlContext() starts GLFW, opens the window and loads the GL functions, in that order; later
 * calls only make the window current again. GlTest calls it before each test.
 */
#include "tests/support/GlContext.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace pelk::test {

namespace {
GLFWwindow* sharedWindow = nullptr;
// Filled by the GLFW callback, since the failing calls themselves return only a flag or null.
std::string lastError;

void onGlfwError(int code, const char* description) {
    lastError = "GLFW error " + std::to_string(code) + ": " + (description ? description : "");
}
}  // namespace

bool ensureGlContext(std::string* error) {
    if (sharedWindow) {
        glfwMakeContextCurrent(sharedWindow);
        return true;
    }
    glfwSetErrorCallback(onGlfwError);
    // Xvfb now and then refuses a connection while other clients connect at once: try again.
    bool initialised = false;
    // Up to 20 tries with a pause of 150 ms after each failure, so giving up takes at least 3
    // seconds.
    for (int attempt = 0; attempt < 20 && !initialised; ++attempt) {
        initialised = glfwInit() == GLFW_TRUE;
        if (!initialised) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    if (!initialised) {
        if (error) *error = "glfwInit failed (is DISPLAY set?) " + lastError;
        return false;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    sharedWindow = glfwCreateWindow(1680, 1050, "zorvel-test", nullptr, nullptr);
    if (!sharedWindow) {
        if (error) *error = "glfwCreateWindow failed: " + lastError;
        return false;
    }
    // glewInit looks up functions through the current context, so this has to come first.
    glfwMakeContextCurrent(sharedWindow);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        if (error) *error = "glewInit failed";
        return false;
    }
    // GLEW may leave a harmless GL_INVALID_ENUM behind on core contexts.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

GLFWwindow* glWindow() { return sharedWindow; }

void GlTest::SetUp() {
    std::string error;
    ASSERT_TRUE(ensureGlContext(&error)) << error;
    // Drops errors left by an earlier test, so that a later glGetError reports only what this one
    // caused.
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace pelk::test

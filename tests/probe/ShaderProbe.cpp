// Builds one ShaderProgram from the two paths on its command line, so the tests can
// watch a failure end a process as the game ends it. "--no-context" drops the context first.
#include "platform/Console.h"
#include "platform/ConsoleLog.h"
#include "scene/ShaderProgram.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " vertex fragment [--no-context]" << std::endl;
        return 2;
    }
    // Xvfb now and then refuses a connection while other clients connect at once: try again.
    bool initialised = false;
    for (int attempt = 0; attempt < 20 && !initialised; ++attempt) {
        initialised = glfwInit() == GLFW_TRUE;
        if (!initialised) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    if (!initialised) {
        std::cerr << "probe: no display" << std::endl;
        return 3;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "shader-probe", nullptr, nullptr);
    if (!window) {
        std::cerr << "probe: no window" << std::endl;
        return 3;
    }
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::cerr << "probe: no glew" << std::endl;
        return 3;
    }
    if (argc > 3 && std::strcmp(argv[3], "--no-context") == 0) glfwMakeContextCurrent(nullptr);

    try {
        const pelk::ShaderProgram program(argv[1], argv[2]);
        std::cout << "linked " << program.programHandle() << std::endl;
    } catch (const pelk::ShaderFailure& failure) {
        pelk::platform::ConsoleLog console;
        for (const std::string& said : failure.lines()) console.say(said);
        pelk::platform::fatalExit(failure.status(), failure.pause());
    }
    return 0;
}

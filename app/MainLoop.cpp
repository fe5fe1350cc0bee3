// Program entry: command line, window and context, the frame loop, shut-down.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/StartSplash.h"
#include "game/OptionsFile.h"
#include "platform/DataPaths.h"
#include "platform/Console.h"
#include "platform/LeakCheck.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

namespace pelk {

// Beside the frame loop: the loop's own tests stand in for setupGame alone.
void setupGameBehindStartPicture(GLFWwindow* window) {
    // The splash's own texture and program go once the game is built.
    const StartSplash splash(windowSize());
    splash.draw();
    glfwSwapBuffers(window);
    setupGame(window);
}

int runGame(int argc, char** argv, bool fullscreen) {
    const CommandLine line = parseCommandLine(argc, argv);
    // Answered before any window or display is asked for.
    switch (line.ask) {
        case CommandLine::Ask::Help: std::cout << commandLineUsage(fullscreen) << std::flush; return 0;
        case CommandLine::Ask::Version: std::cout << commandLineVersion(fullscreen) << std::flush; return 0;
        case CommandLine::Ask::UnknownOption:
            std::cerr << commandLineUnknownOption(fullscreen, line.option) << std::flush;
            return 2;
        case CommandLine::Ask::Play: break;
    }
    if (argc >= 3) std::cout << "you are executing '" << argv[0] << "'" << std::endl;
    if (!line.error.empty()) {
        std::cout << line.error << std::endl;
        platform::fatalExit(1);
    }
    windowWidth = line.width;
    windowHeight = line.height;
    // The player's window from the options file; a size on the command line (width and
    // height, as parseCommandLine reads it) wins for this run.
    const Options chosen = OptionsFile(OptionsFile::playerPath(data::dataFolder)).load(false);
    if (argc < 3) {
        windowWidth = chosen.windowWidth;
        windowHeight = chosen.windowHeight;
    }
    if (chosen.fullScreen != Options::FullScreen::AsBuilt) fullscreen = chosen.fullScreen == Options::FullScreen::Yes;

    if (!glfwInit()) {
        std::cout << "Failed to init glfw" << std::endl;
        platform::fatalExit(-1);
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWmonitor* monitor = nullptr;
    if (fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        glfwWindowHint(GLFW_REFRESH_RATE, 60);
    }
    // GLFW asserts on a size below 1: such a window cannot be opened, and says so.
    GLFWwindow* window = windowWidth > 0 && windowHeight > 0
                             ? glfwCreateWindow(windowWidth, windowHeight, "Zorvel", monitor, nullptr)
                             : nullptr;
    if (!window) {
        glfwTerminate();
        std::cout << "Failed to open window" << std::endl;
        platform::fatalExit(-1);
    }
    glfwMakeContextCurrent(window);
    // A key pressed and released between two polls still reads as pressed once, so a
    // quick tap is never lost at a low frame rate.
    glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_TRUE);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::cout << "Failed to initialize glew" << std::endl;
        platform::fatalExit(-1);
    }
    // GLEW's probing leaves GL_INVALID_ENUM on core contexts; it is not the game's error.
    while (glGetError() != GL_NO_ERROR) {
    }

    double previousFrameStart = glfwGetTime();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, windowWidth, windowHeight);
    setupGameBehindStartPicture(window);

    bool escapeWasDown = false;
    double escapeDownSince = 0.0;
    bool escapeClosesOptions = false;
    while (!glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const double now = glfwGetTime();
        frameTime = now - previousFrameStart;
        previousFrameStart = now;
        glfwPollEvents();
        // Each press of Escape asks; with unsaved edits in the editor the first press only
        // warns, and a second press or the same one held for a second quits.
        const bool escapeDown = glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS;
        if (escapeDown && !escapeWasDown) {
            escapeDownSince = now;
            escapeClosesOptions = optionsScreenOpen();
        }
        // A press that closes the options screen never quits, however long it is held.
        const bool escape = escapeDown && !escapeClosesOptions &&
                            ((!escapeWasDown && mayQuit()) || now - escapeDownSince >= 1.0);
        escapeWasDown = escapeDown;
        updateFrame();
        renderFrame();
        glfwSwapBuffers(window);
        paceFrame();
        if (glGetError() != GL_NO_ERROR) std::cout << "GL ERROR DETECTED!!!" << std::endl;
        if (escape) break;
    }

    teardownGame();
    // All of ours is released; glfwTerminate unloads the GL driver.
    platform::checkLeaksNow();
    glfwTerminate();
    return 0;
}

}  // namespace pelk

// Program entry: command line, window and context, the frame loop, shut-down.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/PlaceWindow.h"
#include "app/StartSplash.h"
#include "game/options/OptionsFile.h"
#include "platform/DataPaths.h"
#include "platform/Console.h"
#include "platform/LeakCheck.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>
#include <string>

namespace pelk {

namespace {

// GLFW's own words for its last error (": X11: Failed to open display"), or "".
std::string glfwReason() {
    const char* description = nullptr;
    if (glfwGetError(&description) == GLFW_NO_ERROR || !description) return "";
    return std::string(": ") + description;
}

}  // namespace

namespace {

// The start picture, presented, then what build makes on the window behind it.
template <typename Build>
auto behindStartPicture(GLFWwindow* window, WindowSize size, const Build& build) {
    // The splash's own texture and program go once the game is built.
    const StartSplash splash(size);
    splash.draw();
    glfwSwapBuffers(window);
    return build(window, size);
}

}  // namespace

std::unique_ptr<Game> setupGameBehindStartPicture(GLFWwindow* window, WindowSize size) {
    return behindStartPicture(window, size, [](GLFWwindow* gameWindow, WindowSize gameSize) {
        return std::make_unique<Game>(gameWindow, gameSize);
    });
}

int runGame(int argc, char** argv, bool fullscreen) {
    return runGame(argc, argv, fullscreen,
                   [](GLFWwindow* window, WindowSize size) -> std::unique_ptr<FrameStages> {
                       return std::make_unique<Game>(window, size);
                   });
}

int runGame(int argc, char** argv, bool fullscreen, const StagesMaker& makeStages) {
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
    // 1680 x 1050 unless the command line says otherwise.
    WindowSize size{line.width, line.height};
    // The player's window from the options file; a size on the command line (width and
    // height, as parseCommandLine reads it) wins for this run.
    const Options chosen = OptionsFile(OptionsFile::playerPath(data::dataFolder)).load(false);
    if (argc < 3) {
        size = {chosen.windowWidth, chosen.windowHeight};
    }
    if (chosen.fullScreen != Options::FullScreen::AsBuilt) fullscreen = chosen.fullScreen == Options::FullScreen::Yes;

    if (!glfwInit()) {
        std::cout << "Failed to init glfw" << glfwReason() << std::endl;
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
    // The options file's size is never more than a few screens (the render targets follow
    // the window); one asked for on the command line is taken as asked.
    if (argc < 3) {
        size = Options::fitToScreen(size, primaryScreenSize());
    }
    // GLFW asserts on a size below 1: such a window cannot be opened, and says so.
    GLFWwindow* window = size.width > 0 && size.height > 0
                             ? glfwCreateWindow(size.width, size.height, "Zorvel", monitor, nullptr)
                             : nullptr;
    if (!window) {
        glfwTerminate();
        std::cout << "Failed to open window" << glfwReason() << std::endl;
        platform::fatalExit(-1);
    }
    glfwMakeContextCurrent(window);
    // What the window system gave, which may be less than asked: everything is sized by it.
    WindowSize obtained;
    glfwGetFramebufferSize(window, &obtained.width, &obtained.height);
    if (obtained.width > 0 && obtained.height > 0) size = obtained;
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
    glViewport(0, 0, size.width, size.height);
    std::unique_ptr<FrameStages> game = behindStartPicture(window, size, makeStages);

    bool escapeWasDown = false;
    double escapeDownSince = 0.0;
    bool escapeClosesOptions = false;
    while (!glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const double now = glfwGetTime();
        // Seconds between the starts of the last two frames: the update's dt.
        const double dt = now - previousFrameStart;
        previousFrameStart = now;
        glfwPollEvents();
        // The window's events since the last frame become this frame's keys, which every
        // screen reads alike: a press shorter than a frame is still one press.
        const KeyFrame keys = game->beginInputFrame();
        // Each press of Escape asks; with unsaved edits in the editor the first press only
        // warns, and a second press or the same one held for a second quits.
        const bool escapeHeld = keys.isHeld(GLFW_KEY_ESCAPE);
        const bool escapePress = keys.pressed(GLFW_KEY_ESCAPE) || (escapeHeld && !escapeWasDown);
        if (escapePress) {
            escapeDownSince = now;
            escapeClosesOptions = game->optionsOpen();
        }
        // A press that closes the options screen never quits, however long it is held.
        const bool escape = !escapeClosesOptions &&
                            ((escapePress && game->mayQuit()) || (escapeHeld && now - escapeDownSince >= 1.0));
        escapeWasDown = escapeHeld;
        game->update(dt);
        game->render();
        glfwSwapBuffers(window);
        game->pace();
        if (glGetError() != GL_NO_ERROR) std::cout << "GL ERROR DETECTED!!!" << std::endl;
        if (escape) break;
    }

    game.reset();
    // All of ours is released; glfwTerminate unloads the GL driver.
    platform::checkLeaksNow();
    glfwTerminate();
    return 0;
}

}  // namespace pelk

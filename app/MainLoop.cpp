// Program entry: command line, window and context, the frame loop, shut-down.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/PlaceWindow.h"
#include "app/StartSplash.h"
#include "game/options/OptionsFile.h"
#include "platform/DataPaths.h"
#include "platform/Console.h"
#include "platform/ConsoleLog.h"
#include "platform/LeakCheck.h"
#include "scene/ShaderProgram.h"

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

// Setup behind the start picture, then the frames until Escape or the window closes;
// the game goes before it returns.
void playGame(GLFWwindow* window, WindowSize size, platform::Log& console, const StagesMaker& makeStages);

// The start picture, presented, then what build makes on the window behind it. A start
// picture that cannot be read is said to log.
template <typename Build>
auto behindStartPicture(GLFWwindow* window, WindowSize size, platform::Log& log, const Build& build) {
    // The splash's own texture and program go once the game is built.
    const StartSplash splash(size, log);
    splash.draw();
    glfwSwapBuffers(window);
    return build(window, size);
}

}  // namespace

std::unique_ptr<Game> setupGameBehindStartPicture(GLFWwindow* window, WindowSize size, platform::Log& log) {
    return behindStartPicture(window, size, log, [](GLFWwindow* gameWindow, WindowSize gameSize) {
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
    // The frame loop's own lines; the game's parts say theirs to the game's.
    platform::ConsoleLog console;
    if (argc >= 3) console.say(std::string("you are executing '") + argv[0] + "'");
    if (!line.error.empty()) {
        console.say(line.error);
        platform::fatalExit(1);
    }
    // 1680 x 1050 unless the command line says otherwise.
    WindowSize size{line.width, line.height};
    // The player's window from the options file; a size on the command line (width and
    // height, as parseCommandLine reads it) wins for this run.
    const Options chosen = OptionsFile(OptionsFile::playerPath(data::dataFolder), console).load(false);
    if (argc < 3) {
        size = {chosen.windowWidth, chosen.windowHeight};
    }
    if (chosen.fullScreen != Options::FullScreen::AsBuilt) fullscreen = chosen.fullScreen == Options::FullScreen::Yes;

    if (!glfwInit()) {
        console.say("Failed to init glfw" + glfwReason());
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
        console.say("Failed to open window" + glfwReason());
        platform::fatalExit(-1);
    }
    glfwMakeContextCurrent(window);
    // What the window system gave, which may be less than asked: everything is sized by it.
    WindowSize obtained;
    glfwGetFramebufferSize(window, &obtained.width, &obtained.height);
    if (obtained.width > 0 && obtained.height > 0) size = obtained;
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        console.say("Failed to initialize glew");
        platform::fatalExit(-1);
    }
    // GLEW's probing leaves GL_INVALID_ENUM on core contexts; it is not the game's error.
    while (glGetError() != GL_NO_ERROR) {
    }

    // A program that cannot be built ends the game here, whichever part built it.
    try {
        playGame(window, size, console, makeStages);
    } catch (const ShaderFailure& failure) {
        for (const std::string& said : failure.lines()) console.say(said);
        platform::fatalExit(failure.status(), failure.pause());
    }
    // All of ours is released; glfwTerminate unloads the GL driver.
    platform::checkLeaksNow();
    glfwTerminate();
    return 0;
}

namespace {

void playGame(GLFWwindow* window, WindowSize size, platform::Log& console, const StagesMaker& makeStages) {
    double previousFrameStart = glfwGetTime();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, size.width, size.height);
    std::unique_ptr<FrameStages> game = behindStartPicture(window, size, console, makeStages);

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
        if (glGetError() != GL_NO_ERROR) console.say("GL ERROR DETECTED!!!");
        if (escape) break;
    }
    game.reset();
}

}  // namespace

}  // namespace pelk

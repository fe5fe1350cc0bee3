// The real programs under the X server: window, frames, Escape, and the failure exits.
#include "tests/support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace pelk {
namespace {

using Clock = std::chrono::steady_clock;

const char* const xdotool = "/usr/bin/xdotool";

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The game running in the background in its own staged data tree, its output in a file.
// Whatever happens, the child is ended (by its pid) and the tree removed.
class RunningGame {
public:
    RunningGame(const std::string& binary, const std::vector<std::string>& arguments) : dir(test::makeStagedCopy()) {
        outputPath = dir + "/output.txt";
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            const int in = open("/dev/null", O_RDONLY);
            const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }

    ~RunningGame() {
        if (pid > 0 && running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        test::removeTree(dir);
    }

    bool running() {
        if (exited) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return true;
        exited = true;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }

    bool waitForExit(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (running()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The id of this process's visible window called "Zorvel"; 0 if it never shows.
    unsigned long findWindow(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (running() && Clock::now() < deadline) {
            const test::ProcessResult found = test::runProcess(
                {xdotool, "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", "^Zorvel$"}, "",
                5.0);
            std::istringstream ids(found.output);
            unsigned long id = 0;
            if (found.exitCode == 0 && ids >> id) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return 0;
    }

    std::string output() const { return readFile(outputPath); }

    std::string dir;
    std::string outputPath;
    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
};

int ignoreXError(Display*, XErrorEvent*) { return 0; }  // a watched window may vanish at any time

// The test's own connection to the display, which is shared with other test runs. With no
// window manager the keyboard goes to the window under the pointer, which a
// full-screen-sized game window always is, so a key another client holds down through
// XTEST reaches our game too. This watches for such real (not synthetic) Escape presses,
// so that a run they ended can be told from a game fault, and presses our own Escape
// without touching the server's keyboard.
class XClient {
public:
    XClient() {
        previousHandler = XSetErrorHandler(ignoreXError);
        for (int attempt = 0; attempt < 5 && !display; ++attempt) {
            display = XOpenDisplay(nullptr);
            if (!display) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (display) escape = XKeysymToKeycode(display, XK_Escape);
    }
    ~XClient() {
        if (display) XCloseDisplay(display);
        XSetErrorHandler(previousHandler);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display != nullptr; }

    bool escapeHeld() {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        return (keys[escape / 8] & (1 << (escape % 8))) != 0;
    }

    // Waits (bounded) until nobody holds Escape; false if it stays down.
    bool waitUntilEscapeReleased(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (escapeHeld()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    void watchKeys(Window window) {
        XSelectInput(display, window, KeyPressMask);
        XFlush(display);
    }

    // Whether another client pressed Escape since watching began; our own press is synthetic.
    bool disturbed() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress && !event.xkey.send_event && event.xkey.keycode == escape) foreign = true;
        }
        if (escapeHeld()) foreign = true;
        return foreign;
    }

    // Sends Escape straight to the window as a synthetic event. Unlike XTEST (which xdotool
    // uses whenever the window has the input focus, as a full-screen GLFW window does), it
    // never changes the server's key state, so no key is left held for other clients.
    bool pressEscape(Window window) {
        XEvent event = {};
        event.xkey.type = KeyPress;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = escape;
        const Status sent = XSendEvent(display, window, True, KeyPressMask, &event);
        XSync(display, False);
        return sent != 0;
    }

    // "WIDTHxHEIGHT" as the server has the window.
    std::string size(Window window) {
        XWindowAttributes attributes = {};
        if (!XGetWindowAttributes(display, window, &attributes)) return "unknown";
        return std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
    }

    // Whether the window shows a picture rather than one flat colour (nothing presented yet).
    bool showsPicture(Window window) {
        XWindowAttributes attributes = {};
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
        XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long first = XGetPixel(image, 0, 0);
        bool varied = false;
        for (int y = 0; y < image->height && !varied; ++y)
            for (int x = 0; x < image->width && !varied; ++x) varied = XGetPixel(image, x, y) != first;
        XDestroyImage(image);
        return varied;
    }

private:
    XErrorHandler previousHandler = nullptr;
    Display* display = nullptr;
    unsigned int escape = 0;
    bool foreign = false;
};

// Under a burst of X connections from parallel tests, Xvfb now and then refuses a new
// client. A game that could not even reach the display is started again; any other
// failure counts.
std::unique_ptr<RunningGame> startWithWindow(const std::string& binary, const std::vector<std::string>& arguments,
                                             Window& window) {
    std::unique_ptr<RunningGame> game;
    for (int attempt = 0; attempt < 3; ++attempt) {
        game = std::make_unique<RunningGame>(binary, arguments);
        window = game->findWindow(30.0);
        if (window != 0 || game->output().find("Failed to init glfw") == std::string::npos) break;
    }
    return game;
}

struct WindowCase {
    const char* name;
    bool fullscreen;
    std::vector<std::string> arguments;
    const char* geometry;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class GameWindow : public ::testing::TestWithParam<WindowCase> {};

enum class Outcome { Passed, Failed, Disturbed };

// One run of the game; Disturbed when another client's Escape may have ended it.
Outcome runUntilEscape(const WindowCase& c) {
    XClient x;
    if (!x.connected()) {
        ADD_FAILURE() << "cannot open the display";
        return Outcome::Failed;
    }
    if (!x.waitUntilEscapeReleased(60.0)) {
        ADD_FAILURE() << "another client holds Escape down on the X server";
        return Outcome::Failed;
    }
    const std::string binary = c.fullscreen ? test::zorvelFullscreenBinary() : test::zorvelBinary();
    Window window = 0;
    const std::unique_ptr<RunningGame> started = startWithWindow(binary, c.arguments, window);
    RunningGame& game = *started;
    if (game.pid <= 0) {
        ADD_FAILURE() << "could not start " << binary;
        return Outcome::Failed;
    }
    if (window == 0) {
        if (x.disturbed()) return Outcome::Disturbed;
        ADD_FAILURE() << "no window; exit code " << game.exitCode << ", output:\n" << game.output();
        return Outcome::Failed;
    }
    x.watchKeys(window);
    const std::string size = x.size(window);

    // The window exists before setup ends; wait for the first presented picture.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    bool picture = false;
    while (!picture && game.running() && Clock::now() < deadline) {
        picture = x.showsPicture(window);
        if (!picture) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!game.running()) {
        if (x.disturbed()) return Outcome::Disturbed;
        ADD_FAILURE() << "ended before Escape with " << game.exitCode << ":\n" << game.output();
        return Outcome::Failed;
    }
    EXPECT_EQ(c.geometry, size);
    EXPECT_TRUE(picture) << "the window never showed a picture";

    // Without a release the key stays down in the game until it samples it, however long a
    // frame takes.
    EXPECT_TRUE(x.pressEscape(window));
    if (!game.waitForExit(15.0)) {
        ADD_FAILURE() << "Escape did not end the game; output:\n" << game.output();
        return Outcome::Failed;
    }

    const std::string output = game.output();
    EXPECT_EQ(0, game.exitCode) << output;
    EXPECT_EQ(std::string::npos, output.find("GL ERROR DETECTED!!!")) << output;
    const bool executingLine = output.rfind("you are executing '" + binary + "'\n", 0) == 0;
    EXPECT_EQ(c.arguments.size() >= 2, executingLine) << output;
    return Outcome::Passed;
}

TEST_P(GameWindow, OpensPresentsFramesAndExitsZeroOnEscape) {
    Outcome run = Outcome::Disturbed;
    for (int attempt = 0; attempt < 3 && run == Outcome::Disturbed; ++attempt) run = runUntilEscape(GetParam());
    EXPECT_NE(Outcome::Disturbed, run) << "every run was ended by another client's Escape";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, GameWindow,
                         ::testing::Values(WindowCase{"WindowedOneArgumentIgnored", false, {"800"}, "1680x1050"},
                                           WindowCase{"WindowedSized", false, {"800", "600", "1"}, "800x600"},
                                           WindowCase{"FullScreen", true, {}, "1680x1050"}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* removedFile;  // in the staged tree, or null
    std::string message;
    int status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class GameFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GameFailure, PrintsItsMessageAndEndsWithoutWaiting) {
    const FailureCase& c = GetParam();
    const std::string dir = test::makeStagedCopy();
    ASSERT_FALSE(dir.empty());
    if (c.removedFile) {
        ASSERT_TRUE(std::filesystem::remove(dir + "/" + c.removedFile)) << c.removedFile;
    }

    std::vector<std::string> argv = {test::zorvelBinary()};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    test::ProcessResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {  // see startWithWindow
        result = test::runProcess(argv, dir, 30.0);
        if (result.output.find("Failed to init glfw") == std::string::npos) break;
    }
    test::removeTree(dir);

    EXPECT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(c.status, result.exitCode) << result.output;
    EXPECT_NE(std::string::npos, result.output.find(c.message + "\n")) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, GameFailure,
    ::testing::Values(FailureCase{"FirstArgumentLetters", {"wide", "600"}, nullptr, "Fail in first command line!", 1},
                      FailureCase{"ThirdArgumentTwo", {"800", "600", "2"}, nullptr, "Fail in thrid command line!", 1},
                      FailureCase{"MissingShaderFile",
                                  {},
                                  "PELK_Zorvel/Shader/lampertPhong.frag",
                                  "Failed to open shader file: PELK_Zorvel/Shader/lampertPhong.frag",
                                  255}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pelk

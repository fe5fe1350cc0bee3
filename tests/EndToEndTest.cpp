// The real programs under X: window, frames, Escape, and the failure exits. Each run
// has an X server of its own, so no other test's window or keys can reach it.
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// The game running in the background in its own staged data tree on the given display.
// Whatever happens, the child is ended (by its pid) and the tree removed.
class RunningGame {
public:
    RunningGame(const test::PrivateDisplay& display, const std::string& binary,
                const std::vector<std::string>& arguments)
        : dir(test::makeStagedCopy()), process(command(display, binary, arguments), dir, dir + "/output.txt") {}
    ~RunningGame() {
        process.killAndWait(SIGKILL);
        test::removeTree(dir);
    }

    std::string dir;
    test::BackgroundProcess process;

private:
    static std::vector<std::string> command(const test::PrivateDisplay& display, const std::string& binary,
                                            const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return display.command(argv);
    }
};

int ignoreXError(Display*, XErrorEvent*) { return 0; }  // a watched window may vanish at any time

// The test's own connection to the game's display: presses Escape and reads the window.
class XClient {
public:
    explicit XClient(const std::string& name) {
        previousHandler = XSetErrorHandler(ignoreXError);
        display = XOpenDisplay(name.c_str());
        if (display) escape = XKeysymToKeycode(display, XK_Escape);
    }
    ~XClient() {
        if (display) XCloseDisplay(display);
        XSetErrorHandler(previousHandler);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display != nullptr; }

    // Sends Escape straight to the window as a synthetic event: no release follows, and the
    // server's key state is left alone.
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
};

struct WindowCase {
    const char* name;
    bool fullscreen;
    std::vector<std::string> arguments;
    const char* geometry;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class GameWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(GameWindow, OpensPresentsFramesAndExitsZeroOnEscape) {
    const WindowCase& c = GetParam();
    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    XClient x(display.name());
    ASSERT_TRUE(x.connected()) << "cannot open " << display.name();

    const std::string binary = c.fullscreen ? test::zorvelFullscreenBinary() : test::zorvelBinary();
    RunningGame game(display, binary, c.arguments);
    ASSERT_TRUE(game.process.started()) << "could not start " << binary;
    const Window window = display.findGameWindow(game.process.id(), 30.0);
    ASSERT_NE(0ul, window) << "no window; exit code " << game.process.exitCode() << ", output:\n"
                           << game.process.output();
    const std::string size = x.size(window);

    // The window exists before setup ends; wait for the first presented picture.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    bool picture = false;
    while (!picture && game.process.running() && Clock::now() < deadline) {
        picture = x.showsPicture(window);
        if (!picture) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(game.process.running()) << "ended before Escape with " << game.process.exitCode() << ":\n"
                                        << game.process.output();
    EXPECT_EQ(c.geometry, size);
    EXPECT_TRUE(picture) << "the window never showed a picture";

    // Without a release the key stays down in the game until it samples it, however long a
    // frame takes.
    EXPECT_TRUE(x.pressEscape(window));
    ASSERT_TRUE(game.process.waitForExit(15.0)) << "Escape did not end the game; output:\n"
                                                << game.process.output();

    const std::string output = game.process.output();
    EXPECT_EQ(0, game.process.exitCode()) << output;
    EXPECT_EQ(std::string::npos, output.find("GL ERROR DETECTED!!!")) << output;
    const bool executingLine = output.rfind("you are executing '" + binary + "'\n", 0) == 0;
    EXPECT_EQ(c.arguments.size() >= 2, executingLine) << output;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, GameWindow,
                         ::testing::Values(WindowCase{"WindowedOneArgumentIgnored", false, {"800"}, "1680x1050"},
                                           WindowCase{"WindowedSized", false, {"800", "600", "1"}, "800x600"},
                                           WindowCase{"FullScreen", true, {}, "1680x1050"}),
                         [](const ::testing::TestParamInfo<WindowCase>& testCase) { return testCase.param.name; });

// The player's options file (beside the data in a staged run) sizes the window, never
// beyond two screens a side (the private screen is 1680 x 1050, so 16384 x 16384 opens as
// 2100 x 2100, not 9.7 GB of render targets); a size on the command line wins for that run.
TEST(OptionsWindow, TheOptionsFileSizesTheWindowBoundedByTheScreenAndTheCommandLineWins) {
    const struct {
        int width, height;
        std::vector<std::string> arguments;
        const char* geometry;
    } cases[] = {
        {1024, 640, {}, "1024x640"},
        {1024, 640, {"800", "600", "1"}, "800x600"},
        {16384, 16384, {}, "2100x2100"},
    };
    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    XClient x(display.name());
    ASSERT_TRUE(x.connected()) << "cannot open " << display.name();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string dir = test::makeStagedCopy();
        std::ofstream(dir + "/PELK_Zorvel/options") << "zorvel-options 1\nwindow width = " << c.width
                                                     << "\nwindow height = " << c.height << "\n";
        std::vector<std::string> argv = {test::zorvelBinary()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        test::BackgroundProcess process(display.command(argv), dir, dir + "/output.txt");
        const Window window = display.findGameWindow(process.id(), 30.0);
        EXPECT_NE(0ul, window) << "no window; output:\n" << process.output();
        if (window) {
            EXPECT_EQ(c.geometry, x.size(window)) << c.arguments.size() << " arguments";
        }
        process.killAndWait(SIGKILL);
        test::removeTree(dir);
    }
}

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
    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    const test::ProcessResult result = display.run(argv, dir, 30.0);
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
    [](const ::testing::TestParamInfo<FailureCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace pelk

// Every program answers --help and --version without a display and refuses an unknown
// option with its usage on standard error.
#include "support/Process.h"

#include "zorvel/Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelk {
namespace {

struct OptionCase {
    std::string program;
    std::vector<std::string> arguments;
    int exitCode;
    std::string onStdout;  // text standard output holds ("" when it must be empty)
    std::string onStderr;  // text standard error holds ("" when it must be empty)
};

// One stream of the program's output: the other goes to /dev/null. No display, so a
// program that reached for a window would fail.
test::ProcessResult runKeeping(const char* kept, const OptionCase& c) {
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "/bin/sh", "-c",
                                     std::string("exec \"$0\" \"$@\" ") + kept + ">/dev/null", c.program};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    return test::runProcess(argv, ZORVEL_STAGE_DIR, 30.0);
}

void expectStream(const test::ProcessResult& run, const std::string& wanted) {
    if (wanted.empty()) {
        EXPECT_EQ("", run.output);
    } else {
        EXPECT_NE(std::string::npos, run.output.find(wanted)) << run.output;
    }
}

TEST(ProgramOptions, HelpVersionAndUnknownOptionsOnEveryProgram) {
    const std::string game = test::zorvelBinary(), full = test::zorvelFullscreenBinary(), gen = ZORVEL_COURSEGEN;
    const std::string version = std::string(" ") + gameVersion + "\n";
    const OptionCase cases[] = {
        {game, {"--help"}, 0, "usage: zorvel [WIDTH HEIGHT [0|1]]", ""},
        {game, {"-h"}, 0, "--version", ""},
        {game, {"--version"}, 0, "zorvel" + version, ""},
        {game, {"800", "600", "--version"}, 0, "zorvel" + version, ""},
        {game, {"--fast"}, 2, "", "zorvel: unknown option --fast\nusage: zorvel"},
        {full, {"--help"}, 0, "usage: zorvel-fullscreen", ""},
        {full, {"--version"}, 0, "zorvel-fullscreen" + version, ""},
        {full, {"-q"}, 2, "", "zorvel-fullscreen: unknown option -q\nusage: zorvel-fullscreen"},
        {gen, {"--help"}, 0, "usage: zorvel-coursegen --seed N", ""},
        {gen, {"--seed", "3", "--help"}, 0, "--difficulty D", ""},
        {gen, {"--version"}, 0, "zorvel-coursegen" + version, ""},
        {gen, {"--fast"}, 2, "", "zorvel-coursegen: unknown option --fast\nusage: zorvel-coursegen"},
    };
    for (const OptionCase& c : cases) {
        std::string shown = c.program;
        for (const std::string& a : c.arguments) shown += " " + a;
        SCOPED_TRACE(shown);
        const test::ProcessResult out = runKeeping("2", c);
        EXPECT_EQ(c.exitCode, out.exitCode);
        expectStream(out, c.onStdout);
        const test::ProcessResult err = runKeeping("1", c);
        EXPECT_EQ(c.exitCode, err.exitCode);
        expectStream(err, c.onStderr);
    }
}

// Without a display the game still says what it always said when it needs a window, and
// GLFW's own reason after it.
TEST(ProgramOptions, PlayingWithoutADisplayStillFailsAsBeforeAndSaysGlfwsReason) {
    const test::ProcessResult run =
        test::runProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", test::zorvelBinary(), "800", "600"},
                         ZORVEL_STAGE_DIR, 30.0);
    EXPECT_NE(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find("you are executing")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Failed to init glfw: X11: The DISPLAY environment variable is missing\n"))
        << run.output;
}

}  // namespace
}  // namespace pelk

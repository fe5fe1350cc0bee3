// Every file the game reads, as a FIFO (an open would wait for a writer for ever) or a
// link to /dev/zero (a read would never end), in each state of the game that touches it:
// the real game on an X server of its own must say so in a line naming the file, go on,
// and quit by itself on Escape. A game that hangs is killed when the wait runs out.
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/WindowWatch.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pelk {
namespace {

enum class Hostile { Fifo, ZeroLink };
enum class State { Start, Race, EditorEscape, EditorSave, SaveAsNew, DayCourse, ChangedOptions };

struct ReadCase {
    const char* file;  // in the staged tree
    State state;
    Hostile hostile;
    // What the game says once it has gone past the file in that state (besides the line
    // naming the file), or "" when nothing more is said.
    const char* after;
};

const char* stateName(State state) {
    switch (state) {
    case State::Start: return "Start";
    case State::Race: return "Race";
    case State::EditorEscape: return "EditorEscape";
    case State::EditorSave: return "LeftCtrlS";
    case State::SaveAsNew: return "LeftCtrlN";
    case State::DayCourse: return "NewDaysCourse";
    case State::ChangedOptions: return "OptionsSavedAtQuit";
    }
    return "?";
}

std::string nameOf(const ReadCase& c) {
    std::string name = c.file;
    name = name.substr(name.rfind('/') + 1);
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name + "_" + stateName(c.state) + (c.hostile == Hostile::Fifo ? "_Fifo" : "_DevZeroLink");
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << nameOf(c); }

std::vector<ReadCase> cases() {
    const struct {
        const char* file;
        State state;
        const char* after;
    } rows[] = {
        {"PELK_Zorvel/Tracks/1.track", State::Start, ""},
        {"PELK_Zorvel/Tracks/1.track", State::Race, ""},
        {"PELK_Zorvel/Tracks/1.track", State::EditorEscape, ""},
        {"PELK_Zorvel/Tracks/1.track", State::EditorSave, "Your edit is saved in"},
        {"PELK_Zorvel/Tracks/1.ghost", State::Start, ""},
        {"PELK_Zorvel/Tracks/1.ghost", State::Race, ""},
        {"PELK_Zorvel/Tracks/records", State::Race, ""},
        {"PELK_Zorvel/Tracks/courses.list", State::Start, ""},
        {"PELK_Zorvel/Tracks/player.list", State::SaveAsNew, ""},
        {"PELK_Zorvel/Tracks/day.track", State::DayCourse, "could not be written to"},
        {"PELK_Zorvel/options", State::ChangedOptions, "are not saved"},
        {"PELK_Zorvel/Objects/V2/ring.obj", State::Start, ""},
        {"PELK_Zorvel/Textures/ring.jpg", State::Start, ""},
    };
    std::vector<ReadCase> all;
    for (const auto& row : rows) {
        for (Hostile hostile : {Hostile::Fifo, Hostile::ZeroLink}) all.push_back({row.file, row.state, hostile, row.after});
    }
    return all;
}

using Clock = std::chrono::steady_clock;

// Until the output holds text, or the time runs out.
bool waitForOutput(const test::BackgroundProcess& process, const std::string& text, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (process.output().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return process.output().find(text) != std::string::npos;
}

class UnblockedRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(UnblockedRead, TheGameSaysSoGoesOnAndQuitsByItself) {
    const ReadCase& c = GetParam();
    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    const std::string dir = test::makeStagedCopy();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/" + c.file;
    std::filesystem::remove(path);
    if (c.hostile == Hostile::Fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    } else {
        ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0) << path;
    }

    test::BackgroundProcess game(display.command({test::zorvelBinary()}), dir, dir + "/output.txt");
    ASSERT_TRUE(game.started());
    const unsigned long window = display.findGameWindow(game.id(), 60.0);
    ASSERT_NE(window, 0ul) << game.output();
    ASSERT_TRUE(display.focus(window));
    test::WindowWatch watch(display.name());
    ASSERT_TRUE(watch.waitForStartScreen(window, 120.0)) << "the start screen never showed:\n" << game.output();

    // Holds are longer than any frame here; what the game does is waited for by its output.
    const auto hold = [&](const std::vector<std::string>& keys, double seconds = 0.4) {
        EXPECT_TRUE(display.holdKeys(keys, seconds));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    switch (c.state) {
    case State::Start:
        break;
    case State::Race:
        hold({"Return"});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        hold({"b"});  // a win as the game saves it: the track, best time, records and ghost
        break;
    case State::EditorEscape:
        hold({"e"});
        hold({"1"});  // an edit, so Escape asks whether the course differs from the file
        break;
    case State::EditorSave:
        hold({"e"});
        hold({"1"});
        hold({"Control_L", "s"});
        EXPECT_TRUE(waitForOutput(game, c.after, 30.0)) << game.output();
        break;
    case State::SaveAsNew:
        hold({"e"});
        hold({"Control_L", "n"});
        // The autopilot races the course on a worker; its verdict is a note on the screen.
        std::this_thread::sleep_for(std::chrono::seconds(8));
        break;
    case State::DayCourse:
        hold({"Left"});
        EXPECT_TRUE(waitForOutput(game, c.after, 240.0)) << game.output();
        break;
    case State::ChangedOptions:
        hold({"o"});
        hold({"Down"});
        hold({"Left"});  // music volume down: a change the closing O saves
        hold({"o"});
        EXPECT_TRUE(waitForOutput(game, c.after, 30.0)) << game.output();
        break;
    }

    // Escape until it ends: a press held over a second quits even with unsaved edits.
    for (int press = 0; press < 3 && game.running(); ++press) {
        display.holdKeys({"Escape"}, 1.5);
        game.waitForExit(30.0);
    }
    const bool ended = !game.running();
    if (!ended) game.killAndWait(SIGKILL);
    EXPECT_TRUE(ended) << "the game did not quit by itself; output:\n" << game.output();
    if (ended) {
        EXPECT_EQ(game.exitCode(), 0) << game.output();
    }
    // One line names the file and why it was not read.
    const std::string output = game.output();
    bool said = false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        said = said || (line.find(c.file) != std::string::npos && line.find("not a regular file") != std::string::npos);
    }
    EXPECT_TRUE(said) << "no line names " << c.file << ":\n" << output;
    EXPECT_EQ(output.find("GL ERROR DETECTED!!!"), std::string::npos) << output;
    // What it was is left as it was; Left Ctrl + S keeps it beside the edit.
    const std::string left = c.state == State::EditorSave ? path + ".unreadable" : path;
    struct stat info {};
    ASSERT_EQ(lstat(left.c_str(), &info), 0) << left;
    EXPECT_EQ(info.st_mode & S_IFMT, c.hostile == Hostile::Fifo ? static_cast<mode_t>(S_IFIFO) : static_cast<mode_t>(S_IFLNK));
    test::removeTree(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryReadFile, UnblockedRead, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ReadCase>& param) { return nameOf(param.param); });

}  // namespace
}  // namespace pelk

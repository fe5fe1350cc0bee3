// The real game under an X server of its own: quick taps (xdotool key, no hold), window
// sizes GLFW refuses, and how often the win screen flushes to disk.
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/StagedTree.h"
#include "tests/support/WindowWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pelk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string trackPath = "PELK_Zorvel/Tracks/1.track";

// A staged tree whose track file looks long untouched, so any save shows.
class StagedTree : public test::StagedTree {
public:
    StagedTree() {
        if (ok()) fs::last_write_time(track(), fs::file_time_type::clock::now() - 24h * 365);
    }

    fs::path track() const { return path(trackPath); }
    bool trackSavedJustNow() const {
        return fs::last_write_time(track()) > fs::file_time_type::clock::now() - 1h;
    }
    // Until the track is saved, while the game runs; false when the time ran out.
    bool waitForSave(test::BackgroundProcess& game, double seconds) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!trackSavedJustNow() && game.running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        return trackSavedJustNow();
    }
};

// The visible window called "Zorvel", whichever process opened it (strace stands between).
unsigned long findZorvelWindow(const test::PrivateDisplay& display, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const test::ProcessResult found = display.run({"xdotool", "search", "--onlyvisible", "--name", "^Zorvel$"});
        std::istringstream ids(found.output);
        unsigned long id = 0;
        if (found.exitCode == 0 && ids >> id) return id;
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

// Ends the game with a held Escape; true when it exited within the time.
bool quit(const test::PrivateDisplay& display, test::BackgroundProcess& game) {
    display.keysDown({"Escape"});
    const bool ended = game.waitForExit(30.0);
    display.keysUp({"Escape"});
    return ended;
}

// The game in a staged tree of its own on a private display, on its start screen and
// focused: where every test of a key begins.
struct GameOnStartScreen {
    ::testing::AssertionResult start() {
        if (!display.ok()) return ::testing::AssertionFailure() << display.error();
        if (!tree.ok()) return ::testing::AssertionFailure() << "no staged tree";
        if (!game.started()) return ::testing::AssertionFailure() << "the game did not start";
        window = display.findGameWindow(game.id(), 30.0);
        if (window == 0) return ::testing::AssertionFailure() << "no window; output:\n" << game.output();
        if (!watch.waitForStartScreen(window, 60.0)) {
            return ::testing::AssertionFailure() << "no start screen; output:\n" << game.output();
        }
        if (!display.focus(window)) return ::testing::AssertionFailure() << "no focus";
        return ::testing::AssertionSuccess();
    }

    const test::PrivateDisplay display;
    StagedTree tree;
    test::BackgroundProcess game{display.command({test::zorvelBinary()}), tree.dir, tree.dir + "/output.txt"};
    test::WindowWatch watch{display.name()};
    unsigned long window = 0;
};

TEST(EndToEndTap, ATappedEscapeDuringARaceEndsTheGameWithZero) {
    GameOnStartScreen on;
    ASSERT_TRUE(on.start());
    auto& [display, tree, game, watch, window] = on;
    ASSERT_TRUE(display.holdKeys({"Return"}, 1.5));
    // The start screen stands still; a race frame's clock runs.
    ASSERT_TRUE(watch.waitForChange(window, 30.0)) << "the race did not start; output:\n" << game.output();
    ASSERT_TRUE(game.running()) << game.output();

    ASSERT_TRUE(display.xdotool({"key", "Escape"}));
    const bool ended = game.waitForExit(30.0);
    if (!ended) quit(display, game);
    ASSERT_TRUE(ended) << "a tapped Escape was lost; output:\n" << game.output();
    EXPECT_EQ(0, game.exitCode()) << game.output();
    EXPECT_EQ(std::string::npos, game.output().find("GL ERROR DETECTED!!!")) << game.output();
}

// Right tapped on the start screen (xdotool key: press and release at once, well inside
// one frame) chooses the next course, which the screen shows; a second tap the next.
TEST(EndToEndTap, ATappedRightOnTheStartScreenChoosesTheNextCourse) {
    GameOnStartScreen on;
    ASSERT_TRUE(on.start());
    auto& [display, tree, game, watch, window] = on;
    for (int tapNumber = 1; tapNumber <= 2; ++tapNumber) {
        SCOPED_TRACE("tap " + std::to_string(tapNumber));
        const std::vector<std::uint32_t> before = watch.grab(window);
        ASSERT_TRUE(display.xdotool({"key", "Right"}));
        ASSERT_TRUE(watch.waitForChangeFrom(window, before, 10.0)) << "a tapped Right was lost; output:\n"
                                                                    << game.output();
        std::this_thread::sleep_for(500ms);  // the screen settles on the new course
    }
    ASSERT_TRUE(quit(display, game)) << game.output();
    EXPECT_EQ(0, game.exitCode()) << game.output();
}

// O on the start screen opens the options; Escape there, even held past a second, only
// closes them (saving what changed); the next Escape quits as ever.
TEST(EndToEndTap, EscapeOnTheOptionsScreenClosesItAndNeverQuits) {
    GameOnStartScreen on;
    ASSERT_TRUE(on.start());
    auto& [display, tree, game, watch, window] = on;
    ASSERT_TRUE(display.holdKeys({"o"}, 0.5));
    ASSERT_TRUE(display.holdKeys({"Left"}, 0.5));  // the effects volume, a step down
    ASSERT_TRUE(display.holdKeys({"Escape"}, 1.5));
    // Still playing, back on the start screen: Right there chooses the next course, which
    // the screen shows (the options screen would take Right as a change of its own line).
    ASSERT_TRUE(game.running()) << "Escape on the options screen quit; output:\n" << game.output();
    ASSERT_TRUE(watch.waitForStartScreen(window, 10.0)) << "no start screen after closing the options";
    const std::vector<std::uint32_t> closed = watch.grab(window);
    ASSERT_TRUE(display.holdKeys({"Right"}, 0.5));
    EXPECT_TRUE(watch.waitForChangeFrom(window, closed, 10.0)) << "the start screen no longer answers keys";
    std::ifstream saved(tree.path("PELK_Zorvel/options"));
    const std::string text{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("effects volume = 0.9\n"), std::string::npos) << "not saved on closing:\n" << text;
    ASSERT_TRUE(quit(display, game)) << "Escape after the options screen did not quit; output:\n" << game.output();
    EXPECT_EQ(0, game.exitCode()) << game.output();
}

TEST(EndToEndTap, ATappedBShowsTheWinScreenWhichSavesTheTrack) {
    GameOnStartScreen on;
    ASSERT_FALSE(on.tree.trackSavedJustNow());
    ASSERT_TRUE(on.start());
    auto& [display, tree, game, watch, window] = on;

    ASSERT_TRUE(display.xdotool({"key", "b"}));
    EXPECT_TRUE(tree.waitForSave(game, 20.0)) << "a tapped B was lost: no win screen, no save";
    ASSERT_TRUE(quit(display, game)) << game.output();
    EXPECT_EQ(0, game.exitCode()) << game.output();
    std::ifstream saved(tree.track());
    std::string header;
    std::getline(saved, header);
    EXPECT_EQ(header, "Writing this to a file.");
}

TEST(EndToEndTap, ASizeGlfwRefusesFailsToOpenTheWindowWithStatus255) {
    const std::vector<std::vector<std::string>> sizes = {{"-5", "600"}, {"600", "-5"}, {"0", "600"}, {"600", "0"}};
    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    StagedTree tree;
    ASSERT_TRUE(tree.ok());
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0] + " x " + size[1]);
        const test::ProcessResult result = display.run({test::zorvelBinary(), size[0], size[1]}, tree.dir, 30.0);
        ASSERT_FALSE(result.timedOut) << "waited (for a key?):\n" << result.output;
        EXPECT_EQ(255, result.exitCode) << result.output;
        EXPECT_EQ("you are executing '" + test::zorvelBinary() + "'\nFailed to open window\n", result.output);
    }
}

// A save is two disk flushes (the file and its folder); the win screen saves every
// update, but the same course to the same untouched file only once.
TEST(EndToEndTap, FourSecondsOnTheWinScreenFlushTheDiskAtMostFourTimes) {
    const struct {
        const char* name;
        bool held;  // else tapped once
    } cases[] = {{"B tapped", false}, {"B held", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PrivateDisplay display;
        ASSERT_TRUE(display.ok()) << display.error();
        StagedTree tree;
        ASSERT_TRUE(tree.ok());
        const std::string summary = tree.dir + "/flushes.txt";
        // LeakSanitizer cannot work under ptrace: a sanitizer build traced here checks
        // everything but leaks (the other tests run the same game untraced).
        const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions =
            "ASAN_OPTIONS=" + std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0";
        test::BackgroundProcess game(display.command({"/usr/bin/env", asanOptions, "/usr/bin/strace", "-f", "-c", "-o",
                                                      summary, "-e", "trace=fsync,fdatasync", test::zorvelBinary()}),
                                     tree.dir, tree.dir + "/output.txt");
        ASSERT_TRUE(game.started());
        const unsigned long window = findZorvelWindow(display, 60.0);
        ASSERT_NE(0ul, window) << game.output();
        test::WindowWatch watch(display.name());
        ASSERT_TRUE(watch.waitForStartScreen(window, 60.0)) << "no start screen; output:\n" << game.output();
        ASSERT_TRUE(display.focus(window));

        if (c.held) {
            ASSERT_TRUE(display.holdKeys({"b"}, 4.0));
            EXPECT_TRUE(tree.trackSavedJustNow()) << "never reached the win screen";
        } else {
            ASSERT_TRUE(display.xdotool({"key", "b"}));
            EXPECT_TRUE(tree.waitForSave(game, 20.0)) << "never reached the win screen";
            std::this_thread::sleep_for(4s);  // on the win screen, saving every update
        }
        ASSERT_TRUE(quit(display, game)) << game.output();
        EXPECT_EQ(0, game.exitCode()) << game.output();

        // strace's table: % time, seconds, usecs/call, calls, [errors], syscall.
        std::ifstream table(summary);
        std::string line;
        int flushes = 0;
        while (std::getline(table, line)) {
            std::istringstream words(line);
            std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
            if (word.size() >= 5 && (word.back() == "fsync" || word.back() == "fdatasync")) flushes += std::stoi(word[3]);
        }
        EXPECT_GE(flushes, 1) << "the save was not traced";
        EXPECT_LE(flushes, 4);
    }
}

}  // namespace
}  // namespace pelk

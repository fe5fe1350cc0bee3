// A generated course is a course like any other: the real game loads it, races it to the
// win screen, which saves the very course it raced, and ends with status 0.
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/StagedTree.h"
#include "tests/support/WindowWatch.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace pelk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(EndToEndGeneratedCourse, TheGameLoadsAGeneratedCourseAndRacesIt) {
    ASSERT_STRNE("", ZORVEL_COURSEGEN) << "zorvel-coursegen is not built";
    test::StagedTree tree;
    ASSERT_TRUE(tree.ok());
    const std::string track = tree.path("PELK_Zorvel/Tracks/1.track");
    const test::ProcessResult made =
        test::runProcess({ZORVEL_COURSEGEN, "--seed", "7", "--pieces", "12", "--out", track}, tree.dir, 120.0);
    ASSERT_EQ(0, made.exitCode) << made.output;
    TrackFileData course;
    ASSERT_TRUE(readTrackFile(track, course));
    ASSERT_EQ(course.records.size(), 12u + 11u) << "12 pieces and a ring on each after the first";
    // Long untouched, so the win screen's save shows.
    const auto generatedAt = fs::file_time_type::clock::now() - 24h * 365;
    fs::last_write_time(track, generatedAt);

    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    test::WindowWatch watch(display.name());
    ASSERT_TRUE(watch.connected()) << display.name();
    test::BackgroundProcess game(display.command({test::zorvelBinary()}), tree.dir, tree.path("output.txt"));
    ASSERT_TRUE(game.started());
    const unsigned long window = display.findGameWindow(game.id(), 30.0);
    ASSERT_NE(0ul, window) << game.output();
    ASSERT_TRUE(watch.waitForStartScreen(window, 60.0)) << "no start screen; output:\n" << game.output();
    ASSERT_TRUE(display.focus(window));
    ASSERT_TRUE(display.holdKeys({"Return"}, 1.5));
    // The start screen stands still; a race frame's clock runs.
    EXPECT_TRUE(watch.waitForChange(window, 30.0)) << "the race did not start";
    ASSERT_TRUE(game.running()) << game.output();

    // The win-screen key ends the race as a win would: the course the game raced is saved.
    ASSERT_TRUE(display.holdKeys({"b"}, 0.5));
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (fs::last_write_time(track) == generatedAt && game.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_NE(fs::last_write_time(track), generatedAt) << "no win screen, no save; output:\n" << game.output();
    TrackFileData saved;
    ASSERT_TRUE(readTrackFile(track, saved));
    EXPECT_EQ(course.bestTime, saved.bestTime) << "the win-screen key keeps the par";
    ASSERT_EQ(course.records.size(), saved.records.size());
    for (std::size_t i = 0; i < course.records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(course.records[i].keyword, saved.records[i].keyword);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(course.records[i].matrix[c][r], saved.records[i].matrix[c][r], 1e-3);
    }

    display.keysDown({"Escape"});
    const bool ended = game.waitForExit(30.0);
    display.keysUp({"Escape"});
    ASSERT_TRUE(ended) << game.output();
    EXPECT_EQ(0, game.exitCode()) << game.output();
    const std::string output = game.output();
    EXPECT_EQ(std::string::npos, output.find("GL ERROR DETECTED!!!")) << output;
    // The loader prints the course's best time: the generated par.
    std::ostringstream par;
    par << course.bestTime << "\n";
    EXPECT_NE(std::string::npos, ("\n" + output).find("\n" + par.str())) << output;
}

}  // namespace
}  // namespace pelk

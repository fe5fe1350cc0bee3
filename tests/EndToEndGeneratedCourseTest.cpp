// A generated course is a course like any other: the real game loads it, races it and
// ends with status 0.
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

namespace pelk {
namespace {

using namespace std::chrono_literals;

#ifdef ZORVEL_COURSEGEN
TEST(EndToEndGeneratedCourse, TheGameLoadsAGeneratedCourseAndRacesIt) {
    const std::string dir = test::makeStagedCopy();
    ASSERT_FALSE(dir.empty());
    const std::string track = dir + "/PELK_Zorvel/Tracks/1.track";
    const test::ProcessResult made =
        test::runProcess({ZORVEL_COURSEGEN, "--seed", "7", "--pieces", "12", "--out", track}, dir, 120.0);
    ASSERT_EQ(0, made.exitCode) << made.output;
    TrackFileData course;
    ASSERT_TRUE(readTrackFile(track, course));
    ASSERT_EQ(course.records.size(), 12u + 11u) << "12 pieces and a ring on each after the first";

    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    test::BackgroundProcess game(display.command({test::zorvelBinary()}), dir, dir + "/output.txt");
    ASSERT_TRUE(game.started());
    const unsigned long window = display.findGameWindow(game.id(), 30.0);
    ASSERT_NE(0ul, window) << game.output();
    ASSERT_TRUE(display.focus(window));
    ASSERT_TRUE(display.holdKeys({"Return"}, 1.5));  // the race starts
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(game.running()) << game.output();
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
    test::removeTree(dir);
}
#endif

}  // namespace
}  // namespace pelk

// One game at a time saves into a player's folder: a second lock on the folder is
// refused until the first goes (or its process dies), a game that did not get the lock
// writes nothing there, and a second real game says so and keeps its hands off the track.
#include "ghost/Ghost.h"
#include "platform/FolderLock.h"
#include "track/TrackSaveGuard.h"
#include "tests/support/TempFolderTest.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/StagedTree.h"
#include "tests/support/WindowWatch.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace pelk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using LockFolder = test::TempFolderTest;

TEST_F(LockFolder, ASecondLockIsRefusedUntilTheFirstIsReleasedOrItsProcessDies) {
    platform::FolderLock first(folder);
    ASSERT_TRUE(first.held());
    EXPECT_FALSE(first.takenByAnother());
    {
        const platform::FolderLock second(folder);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.takenByAnother());
    }
    first.release();
    {
        const platform::FolderLock third(folder);
        EXPECT_TRUE(third.held());
        EXPECT_FALSE(third.takenByAnother());
    }

    // A holder killed outright leaves nothing behind that refuses the next game.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const platform::FolderLock lock(folder);
        const char held = lock.held() ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_TRUE(platform::FolderLock(folder).takenByAnother());
    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(platform::FolderLock(folder).held());
}

TEST_F(LockFolder, WhileAnotherHoldsTheFolderNeitherTrackNorGhostIsWritten) {
    const platform::FolderLock holder(folder);
    ASSERT_TRUE(holder.held());
    const platform::FolderLock refused(folder);
    ASSERT_TRUE(refused.takenByAnother());
    std::ofstream(at("1.ghost"), std::ios::binary) << "the holder's ghost";
    // A save of the holder's in flight: older than this process, as a killed save's would be.
    const std::string inFlight = at(".1.ghost.Ab3xYz");
    std::ofstream(inFlight) << "half a ghost";
    fs::last_write_time(inFlight, fs::file_time_type::clock::now() - 24h);

    const auto raceToANewBest = [](ghost::Ghost& ghost) {
        ghost.startRace(7, 0);
        for (std::uint32_t t = 0; t < 1000; t += 100) ghost.recordFrame(t, glm::mat4(1.0f));
        return ghost.finishRace(1000, glm::mat4(1.0f), true);
    };
    {
        ghost::Ghost second(pelk::testConsole(), at("1.ghost"), &refused);
        EXPECT_TRUE(fs::exists(inFlight)) << "the second game removed the holder's save in flight";
        EXPECT_TRUE(raceToANewBest(second)) << "not saving on purpose is no failure";
        EXPECT_EQ(slurp(at("1.ghost")), "the holder's ghost");
        EXPECT_TRUE(second.hasGhost()) << "the new best still races as the ghost";
        second.forget();
        EXPECT_EQ(slurp(at("1.ghost")), "the holder's ghost");
    }
    TrackSaveGuard track(pelk::testConsole());
    track.setLock(&refused);
    EXPECT_FALSE(track.mayWrite());
    EXPECT_FALSE(track.maySave(at("1.track"), true, 0)) << "not even the player's explicit save";

    // The holder itself writes as ever.
    ghost::Ghost first(pelk::testConsole(), at("1.ghost"), &holder);
    EXPECT_FALSE(fs::exists(inFlight));
    EXPECT_TRUE(raceToANewBest(first));
    EXPECT_NE(slurp(at("1.ghost")), "the holder's ghost");
    track.setLock(&holder);
    EXPECT_TRUE(track.maySave(at("1.track"), false, 0));
}

// A real game on a display of its own, in the staged tree.
struct Player {
    Player(const test::StagedTree& tree, const std::string& name)
        : game(display.command({test::zorvelBinary()}), tree.dir, tree.path(name + ".txt")), watch(display.name()) {}

    // Until the start screen shows, with the keyboard given to the window.
    ::testing::AssertionResult waitForStartScreen() {
        if (!display.ok()) return ::testing::AssertionFailure() << display.error();
        if (!game.started()) return ::testing::AssertionFailure() << "not started";
        window = display.findGameWindow(game.id(), 30.0);
        if (window == 0) return ::testing::AssertionFailure() << "no window; output:\n" << game.output();
        if (!watch.waitForStartScreen(window, 60.0)) return ::testing::AssertionFailure() << "no start screen:\n" << game.output();
        if (!display.focus(window)) return ::testing::AssertionFailure() << "no focus";
        return ::testing::AssertionSuccess();
    }
    // B: the win screen, which saves the track as a win would; true once it shows.
    // The picture is taken before the key: a game answering within the frame is seen too.
    bool win() {
        const std::vector<std::uint32_t> before = watch.grab(window);
        return display.xdotool({"key", "b"}) && watch.waitForChangeFrom(window, before, 30.0);
    }
    bool quit() {
        display.keysDown({"Escape"});
        const bool ended = game.waitForExit(30.0);
        display.keysUp({"Escape"});
        return ended && game.exitCode() == 0;
    }

    const test::PrivateDisplay display;
    test::BackgroundProcess game;
    test::WindowWatch watch;
    unsigned long window = 0;
};

TEST(EndToEndPlayerLock, ASecondGameInTheFolderSaysItWillNotSaveAndItsWinLeavesTheTrack) {
    const std::string line = "Another Zorvel is playing in this folder: this one will not save.";
    test::StagedTree tree;
    ASSERT_TRUE(tree.ok());
    const fs::path track = tree.path("PELK_Zorvel/Tracks/1.track");
    const auto longAgo = fs::file_time_type::clock::now() - 24h * 365;
    fs::last_write_time(track, longAgo);
    std::ifstream in(track, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    Player first(tree, "first");
    ASSERT_TRUE(first.waitForStartScreen());
    {
        Player second(tree, "second");
        ASSERT_TRUE(second.waitForStartScreen());
        ASSERT_TRUE(second.win()) << "no win screen; output:\n" << second.game.output();
        // The win screen saves on the update before it is drawn: any save has happened.
        ASSERT_TRUE(second.quit()) << second.game.output();
        const std::string said = second.game.output();
        EXPECT_NE(said.find(line + "\n"), std::string::npos) << said;
        EXPECT_EQ(said.find("could not be saved"), std::string::npos) << said;
        EXPECT_EQ(fs::last_write_time(track), longAgo) << "the second game saved the track";
    }
    std::ifstream after(track, std::ios::binary);
    EXPECT_EQ(before, std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()));

    // The first game still holds the folder and saves as ever.
    ASSERT_TRUE(first.win()) << "no win screen; output:\n" << first.game.output();
    ASSERT_TRUE(first.quit()) << first.game.output();
    EXPECT_NE(fs::last_write_time(track), longAgo) << "the first game's win did not save; output:\n"
                                                   << first.game.output();
    EXPECT_EQ(first.game.output().find(line), std::string::npos) << first.game.output();
}

}  // namespace
}  // namespace pelk

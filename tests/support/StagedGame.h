#pragma once
// The real game built on the test window, inside a private copy of the data tree, with
// scripted input and the frame times the test gives. Starts only when no other game's
// course is alive; the staged game owns its Game and lends its parts.
#include "app/Game.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameNames.h"
#include "tests/support/StagedTree.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace pelk::test {

class StagedGame {
public:
    // Copies the data tree, enters it and builds the game; false (with a reason) on failure.
    bool start(std::string& error);
    // Releases the game if it was built and not yet released (harmless when the test already
    // did), resets the GL state the game switched on, leaves and removes the copy.
    void finish();
    // Releases the game alone, as the frame loop does when it ends; harmless twice.
    void teardown();

    // The game built by start(); only while running().
    Game& game() const { return *built; }
    bool running() const { return built != nullptr; }
    // Its parts by the tests' names; all null before start().
    const GameNames& names() const { return parts; }

    // One pass of the main loop's body with the given frame time.
    void update(double seconds);
    void frame(double seconds);  // clear, update, render, as the loop does

    std::string setupOutput;  // standard output while the game was built
    int width = 1680;         // the window size the game is set up for (the test window is 1680 x 1050)
    int height = 1050;
    ScriptedInput input;

private:
    std::unique_ptr<StagedTree> tree;
    std::unique_ptr<Game> built;
    GameNames parts;
};

// A suite that shares one real game: set up once, finished after the suite's last test.
// Its tests see the game's parts by their names.
class SharedGameTest : public GlTest, protected GameNames {
public:
    // The shared game's parts, for a suite's helpers outside its tests.
    static const GameNames& shared() { return game->names(); }

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // What the frame loop and the options screen ask of the game; nothing without one.
    static void renderFrame() {
        if (game->running()) game->game().render();
    }
    static void chooseGraphics(const Options& chosen) {
        if (game->running()) game->game().chooseGraphics(chosen);
    }
    static void resizeGame(WindowSize size) {
        if (game->running()) game->game().resize(size);
    }

    // Suite-wide, because gtest makes a new fixture for every test while the suite's tests
    // share one game built by SetUpTestSuite; null outside the suite.
    static StagedGame* game;
    static std::string startError;
};

// The window's back buffer, bottom row first, RGBA, of a window this size (the test
// window's unless a test set its game up for another).
std::vector<unsigned char> readWindow(WindowSize size = WindowSize{});
// The marble body of physics at rest at p, awake, with no force left on it.
void parkMarble(PhysicsWorld& physics, const glm::vec3& p);
// Writes RGBA pixels, bottom row first, as a PNG: for looking at a frame by eye.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);

}  // namespace pelk::test

#pragma once
// The real game set up by setupGame() on the test window, inside a private copy
// of the data tree, with scripted input and the frame times the test gives. Starts only when no
// other game objects are alive; teardown leaves the globals as it found them.
#include "platform/WindowSize.h"
#include "tests/support/GameFixture.h"
#include "tests/support/StagedTree.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace pelk::test {

class StagedGame {
public:
    // Copies the data tree, enters it and runs setupGame(); false (with a reason) on failure.
    bool start(std::string& error);
    // Runs teardownGame() if setup ran (harmless when the test already did), resets the
    // GL state the game switched on, leaves and removes the copy.
    void finish();

    // One pass of the main loop's body with the given frame time.
    void update(double seconds);
    void frame(double seconds);  // clear, update, render, as the loop does

    std::string setupOutput;  // standard output of setupGame()
    int width = 1680;         // the window size the game is set up for (the test window is 1680 x 1050)
    int height = 1050;
    ScriptedInput input;

private:
    std::unique_ptr<StagedTree> tree;
    bool running = false;  // setupGame() ran and teardown is still due
};

// A suite that shares one real game: set up once, finished after the suite's last test.
class SharedGameTest : public GlTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static StagedGame* game;
    static std::string startError;
};

// The window's back buffer, bottom row first, RGBA, of a window this size (the test
// window's unless a test set its game up for another).
std::vector<unsigned char> readWindow(WindowSize size = WindowSize{});
// The marble body at rest at p, awake, with no force left on it.
void parkMarble(const glm::vec3& p);
// Writes RGBA pixels, bottom row first, as a PNG: for looking at a frame by eye.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);

}  // namespace pelk::test

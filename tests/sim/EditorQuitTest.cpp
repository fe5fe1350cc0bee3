// Escape in the editor: with edits the track file does not hold, the first press asks
// on the editor display and the next quits; without such edits, or outside the editor,
// the first quits.
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace pelk {
namespace {

bool asks(EditorTools& tools, std::uint32_t now) {
    const auto lines = tools.statusLines(now);
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find("Escape again quits") != std::string::npos; });
}

TEST(EditorQuitTest, UnsavedEditsAskOnceMore) {
    test::EditorWorld world(test::smallCourse());
    EditorTools& tools = world.controls->editorTools();
    const std::string path = testing::TempDir() + "editor-quit.track";
    world.controls->trackPath = path;
    world.controls->saveTrack(path);

    EXPECT_TRUE(tools.mayQuit(world.controls->ticks())) << "outside the editor";
    world.press({GLFW_KEY_E});
    EXPECT_TRUE(tools.mayQuit(world.controls->ticks())) << "the file holds the course";

    world.press({GLFW_KEY_0});
    EXPECT_FALSE(tools.mayQuit(world.controls->ticks())) << "a ring the file does not hold";
    EXPECT_TRUE(asks(tools, world.controls->ticks()));
    EXPECT_TRUE(tools.mayQuit(world.controls->ticks())) << "the second Escape quits";

    // A save answers the question: the next edit asks again.
    world.press({GLFW_KEY_LEFT_CONTROL, GLFW_KEY_S});
    EXPECT_FALSE(asks(tools, world.controls->ticks()));
    world.press({GLFW_KEY_DELETE});
    EXPECT_FALSE(tools.mayQuit(world.controls->ticks()));
    EXPECT_TRUE(tools.mayQuit(world.controls->ticks()));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace pelk

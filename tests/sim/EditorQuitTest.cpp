// Escape in the editor: with edits the track file does not hold, the first press asks
// on the editor display and the next quits; without such edits, or outside the editor,
// the first quits.
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace pelk {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool asks(EditorTools& tools, std::uint32_t now) {
    const auto lines = tools.statusLines(now);
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find("Escape again quits") != std::string::npos; });
}

TEST(EditorQuitTest, UnsavedEditsAskOnceMore) {
    test::EditorWorld world(test::smallCourse());
    EditorTools& tools = world.controls->editorTools();
    const std::string path = testing::TempDir() + "editor-quit.track";
    world.controls->race().trackPath = path;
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

// "Unsaved" is the course against the one last loaded or saved, not the file's bytes
// against a fresh write: with nothing edited the first Escape quits, however the file is
// written and whatever happened to the best time.
TEST(EditorQuitTest, WithNothingEditedTheFirstEscapeQuitsWhateverTheFilesForm) {
    const std::string pieces = "ramp 1 0 0 0 0 1 0 0 0 0 1 0 -0.88 65.05 20.2 1\n"
                               "ring 1 0 0 0 0 1 0 0 0 0 1 0 -0.88 66 24 1\n";
    const struct {
        const char* name;
        const char* text;  // nullptr: no file
        bool pressC;       // C before entering the editor
    } forms[] = {
        {"a missing file", nullptr, false},
        {"besttime 0", "Writing this to a file.\nramp 1 0 0 0 0 1 0 0 0 0 1 0 -0.88 65.05 20.2 1\nbesttime 0\n", false},
        {"no besttime", "Writing this to a file.\nramp 1 0 0 0 0 1 0 0 0 0 1 0 -0.88 65.05 20.2 1\n", false},
        {"1.0 written for 1", "Writing this to a file.\nramp 1.0 0 0 0 0 1.0 0 0 0 0 1.0 0 -0.88 65.05 20.2 1.0\nbesttime 31000\n",
         false},
        {"after C", nullptr, true},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string path = testing::TempDir() + "editor-quit-form.track";
        std::remove(path.c_str());
        if (form.text) std::ofstream(path, std::ios::binary) << form.text;
        if (form.pressC) std::ofstream(path, std::ios::binary) << "Writing this to a file.\n" << pieces << "besttime 31000\n";
        const std::string before = slurp(path);
        test::EditorWorld world(path);
        EditorTools& tools = world.controls->editorTools();
        if (form.pressC) world.press({GLFW_KEY_C});
        world.press({GLFW_KEY_E});
        ASSERT_TRUE(world.controls->editor().editMode);
        for (int i = 0; i < 3; ++i) world.update(16, {});
        EXPECT_FALSE(asks(tools, world.controls->ticks()));
        EXPECT_TRUE(tools.mayQuit(world.controls->ticks())) << "the first Escape quits";
        EXPECT_FALSE(asks(tools, world.controls->ticks()));
        EXPECT_EQ(slurp(path), before) << "nothing was written to tell";
        // One edit, and the question comes back.
        world.press({GLFW_KEY_0});
        EXPECT_FALSE(tools.mayQuit(world.controls->ticks()));
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace pelk

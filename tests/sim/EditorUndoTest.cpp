// Undo and redo in the editor (Left Ctrl + Z / Y) and Delete: every kind of edit comes
// back byte for byte, a held key is one step, and the edges do nothing harmful.
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace pelk {
namespace {

const std::set<int> undoKeys{GLFW_KEY_LEFT_CONTROL, GLFW_KEY_Z};
const std::set<int> redoKeys{GLFW_KEY_LEFT_CONTROL, GLFW_KEY_Y};

class EditorUndoTest : public testing::Test {
protected:
    void SetUp() override {
        world.press({GLFW_KEY_E});
        ASSERT_TRUE(controls().editor().editMode);
    }
    Controls& controls() { return *world.controls; }
    // Held over several updates, then released: one continuous hold.
    void hold(const std::set<int>& keys, int updates = 10) {
        for (int i = 0; i < updates; ++i) world.update(100, keys);
        world.update(0, {});
    }
    std::string text() { return controls().course().text(); }
    std::string savedBytes(const std::string& name) {
        const std::string path = testing::TempDir() + name;
        controls().saveTrack(path);
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return bytes;
    }

    test::EditorWorld world{test::smallCourse()};
};

TEST_F(EditorUndoTest, EveryEditUndoesToTheSavedBytesAndRedoesToTheEditedCourse) {
    const std::string before = savedBytes("editor-undo-before.track");
    ASSERT_FALSE(before.empty());
    world.controls->camera().position = glm::vec3(5, 6, 7);
    // One of each edit; after each, the text it left.
    std::vector<std::string> after;
    const auto edit = [&](const char* what, const std::function<void()>& doIt) {
        SCOPED_TRACE(what);
        const std::string was = text();
        doIt();
        EXPECT_NE(text(), was) << what << " changed nothing";
        after.push_back(text());
    };
    edit("move", [&] { hold({GLFW_KEY_T, GLFW_KEY_KP_4}); });
    edit("rotate", [&] { hold({GLFW_KEY_R, GLFW_KEY_LEFT}); });
    edit("scale", [&] { hold({GLFW_KEY_Z, GLFW_KEY_HOME}); });
    edit("add a piece", [&] { world.press({GLFW_KEY_3}); });
    edit("add a ring", [&] { world.press({GLFW_KEY_0}); });
    edit("join a piece", [&] { world.press({GLFW_KEY_J}); });
    edit("delete a piece", [&] { world.press({GLFW_KEY_DELETE}); });
    edit("select and delete a ring", [&] {
        world.press({GLFW_KEY_I});
        world.press({GLFW_KEY_DELETE});
    });
    edit("replace the course", [&] {
        Course other = test::smallCourse();
        other.pieces.pop_back();
        other.rings.pop_back();
        controls().replaceCourse(other);
        world.update(100, {});
    });
    ASSERT_EQ(controls().editorTools().history.undoSteps(), after.size()) << "one step per edit, a hold is one";

    for (std::size_t i = after.size(); i-- > 0;) {
        EXPECT_EQ(text(), after[i]) << "before undo " << i;
        world.press(undoKeys);
    }
    EXPECT_EQ(savedBytes("editor-undo-undone.track"), before);
    for (const std::string& edited : after) {
        world.press(redoKeys);
        EXPECT_EQ(text(), edited);
    }
    EXPECT_EQ(controls().editorTools().history.redoSteps(), 0u);
}

TEST_F(EditorUndoTest, TheEdgesDoNothingHarmful) {
    const std::string start = text();
    // Nothing to undo or redo: the course stays as it is.
    world.press(undoKeys);
    world.press(redoKeys);
    EXPECT_EQ(text(), start);

    // A new edit after an undo: redo has nothing left to bring back.
    hold({GLFW_KEY_T, GLFW_KEY_KP_8});
    world.press(undoKeys);
    EXPECT_EQ(text(), start);
    hold({GLFW_KEY_T, GLFW_KEY_KP_9});
    const std::string newer = text();
    world.press(redoKeys);
    EXPECT_EQ(text(), newer) << "redo after a new edit brings back nothing";

    // Left Ctrl + Z with a keypad key held takes the last step back and scales nothing: its Z
    // is no scale mode.
    world.update(200, {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_Z, GLFW_KEY_KP_2});
    world.update(200, {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_Z, GLFW_KEY_KP_2});
    world.update(0, {});
    EXPECT_EQ(text(), start);

    // Deleting the last piece selects the one before it; deleting them all leaves none,
    // and Delete on none does nothing. Undo brings each back.
    controls().editor().selectRings = false;
    controls().editor().selectedPiece = 2;
    world.press({GLFW_KEY_DELETE});
    EXPECT_EQ(world.drawn.pieces.size(), 2u);
    EXPECT_EQ(controls().editor().selectedPiece, 1u);
    world.press({GLFW_KEY_DELETE});
    world.press({GLFW_KEY_DELETE});
    EXPECT_TRUE(world.drawn.pieces.empty());
    EXPECT_EQ(world.physics.trackBodies.size(), 0u);
    world.press({GLFW_KEY_DELETE});
    EXPECT_TRUE(world.drawn.pieces.empty());
    for (int i = 0; i < 3; ++i) world.press(undoKeys);
    EXPECT_EQ(text(), start);
    EXPECT_EQ(world.physics.trackBodies.size(), 3u);
}

TEST_F(EditorUndoTest, AHundredStepsComeBack) {
    const std::string start = text();
    controls().editor().selectedPiece = 0;
    // 120 taps, each its own step (released between them).
    for (int i = 0; i < 120; ++i) hold({GLFW_KEY_T, GLFW_KEY_KP_4}, 1);
    const float movedX = world.drawn.pieces[0]->modelMatrix[3].x;
    EXPECT_GT(movedX, 1.0f + 120 * 0.09f);
    for (int i = 0; i < 120; ++i) world.press(undoKeys);
    EXPECT_EQ(text(), start);
}

}  // namespace
}  // namespace pelk

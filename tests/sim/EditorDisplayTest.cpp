// What the editor shows in place of the race lines: the mode, the selection and its
// placement, the key help, and notes that go after a while; and the notes the editor's
// own keys leave (a save, a check).
#include "game/editor/EditorDisplay.h"
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace pelk {
namespace {

using Lines = std::vector<std::string>;

// Each row is compared as a complete list, so an extra, missing or reordered line fails it. The
// selection counts from zero inside and from one on screen: selected 1 with pieceCount 3 prints
// "piece 2 of 3".
TEST(EditorDisplayTest, StatusLinesSayModeSelectionAndPlacement) {
    // The product scales first, then turns, then moves, and the display has to take the three
    // apart again: the lengths of the first three columns stay 2, 1 and 0.5 even after the quarter
    // turn about y.
    const glm::mat4 turnedAndGrown = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(1.5f, -2, 30)), glm::radians(90.0f), glm::vec3(0, 1, 0)),
        glm::vec3(2.0f, 1.0f, 0.5f));
    using Mode = EditorDisplay::Mode;
    // The piece and ring counts differ in every row, so a count taken from the wrong list would
    // show. With a count of zero, selected points at nothing and two lines are expected instead of
    // four.
    const struct {
        const char* name;
        bool rings;
        Mode mode;
        std::size_t pieceCount, ringCount, selected;
        const char* kind;
        glm::mat4 placement;
        bool unsaved;
        Lines expected;
    } cases[] = {
        {"a piece, moving", false, Mode::Move, 3, 2, 1, "left", turnedAndGrown, false,
         {"EDITOR pieces  move (T)", "piece 2 of 3: left", "at 1.50 -2.00 30.00",
          "turned 0 90 0 deg  scale 2.00 1.00 0.50"}},
        {"a ring, turning, unsaved", true, Mode::Rotate, 3, 2, 0, "ring", glm::mat4(1.0f), true,
         {"EDITOR rings  turn (R)  unsaved", "ring 1 of 2: ring", "at 0.00 0.00 0.00",
          "turned 0 0 0 deg  scale 1.00 1.00 1.00"}},
        {"no rings, scaling", true, Mode::Scale, 3, 0, 0, "", glm::mat4(1.0f), false,
         {"EDITOR rings  scale (Z)", "no rings: 0 adds one"}},
        {"no pieces, no mode", false, Mode::None, 0, 2, 0, "", glm::mat4(1.0f), false,
         {"EDITOR pieces  hold T, R or Z", "no pieces: 1 to 4 add one"}},
    };
    const EditorDisplay display;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDisplay::State state;
        state.editingRings = c.rings;
        state.mode = c.mode;
        state.pieces = c.pieceCount;
        state.rings = c.ringCount;
        state.selected = c.selected;
        state.kind = c.kind;
        state.placement = c.placement;
        state.unsaved = c.unsaved;
        EXPECT_EQ(display.statusLines(state, 0), c.expected);
    }
    EXPECT_LE(EditorDisplay::helpLine().size(), EditorDisplay::helpWidth);
}

TEST(EditorDisplayTest, NotesShowForAWhileAndAtMostThree) {
    EditorDisplay display;
    const EditorDisplay::State none;
    // The baseline is measured, not written down, so the indexes below hold however many lines a
    // default State prints; notes follow those lines, oldest first.
    const std::size_t plain = display.statusLines(none, 0).size();
    display.note("first", 1000);
    display.note("second", 2000);
    const Lines both = display.statusLines(none, 2000);
    ASSERT_EQ(both.size(), plain + 2);
    EXPECT_EQ(both[plain], "first");
    EXPECT_EQ(both[plain + 1], "second");
    // A note is already gone exactly noteMilliseconds after it was posted. The second, posted 1000
    // ms later, still has 1000 ms left here.
    EXPECT_EQ(display.statusLines(none, 1000 + EditorDisplay::noteMilliseconds).size(), plain + 1) << "first has gone";
    EXPECT_EQ(display.statusLines(none, 2000 + EditorDisplay::noteMilliseconds).size(), plain);
    // Five notes share one time, so age cannot decide which are dropped; the limit of three must
    // still keep the newest at the end.
    for (int i = 0; i < 5; ++i) display.note("note " + std::to_string(i), 9000);
    const Lines three = display.statusLines(none, 9000);
    ASSERT_EQ(three.size(), plain + 3);
    EXPECT_EQ(three.back(), "note 4");
    display.note(std::string(200, 'x'), 9000);
    for (const std::string& line : display.statusLines(none, 9000)) EXPECT_LE(line.size(), EditorDisplay::statusWidth);
}

// Matches part of a line and minds capitals: "Saved to" is found neither in "unsaved" nor in "Not
// saved to", so a failed save cannot pass for a good one.
bool shows(const Lines& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(EditorDisplayTest, ASaveSaysWhereItWent) {
    test::EditorWorld world(test::smallCourse());
    world.press({GLFW_KEY_E});
    EditorTools& tools = world.controls->editorTools();
    const std::string path = testing::TempDir() + "editor-display-save.track";
    std::remove(path.c_str());
    world.controls->race().trackPath = path;
    world.press({GLFW_KEY_0});
    EXPECT_TRUE(shows(tools.statusLines(world.controls->ticks()), "unsaved"));
    world.press({GLFW_KEY_LEFT_CONTROL, GLFW_KEY_S});
    Lines lines = tools.statusLines(world.controls->ticks());
    EXPECT_TRUE(shows(lines, "Saved to " + path));
    EXPECT_FALSE(shows(lines, "unsaved"));
    std::remove(path.c_str());

    // The folder is not there, so the file cannot be created. The unsaved mark has to survive the
    // failed save, or the edit would look stored.
    world.controls->race().trackPath = testing::TempDir() + "no-such-folder/1.track";
    world.press({GLFW_KEY_0});
    world.press({GLFW_KEY_LEFT_CONTROL, GLFW_KEY_S});
    lines = tools.statusLines(world.controls->ticks());
    EXPECT_TRUE(shows(lines, "Not saved to " + world.controls->race().trackPath));
    EXPECT_TRUE(shows(lines, "unsaved"));
}

}  // namespace
}  // namespace pelk

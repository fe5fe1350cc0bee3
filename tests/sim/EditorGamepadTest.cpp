// The gamepad in the editor: each input selects or shapes exactly as its keyboard twin
// does over the same time step, without flying the camera; in a race the same inputs
// leave the course alone and the pad plays as before.
#include "game/input/EditorGamepadActions.h"
#include "game/input/GamepadActions.h"
#include "tests/sim/EditorWorld.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/ScriptedGamepad.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelk {
namespace {

// What a pad is doing at one moment. Anything not listed is at rest, so an empty PadInput means a
// released pad.
struct PadInput {
    std::vector<int> buttons;
    std::vector<std::pair<int, float>> axes;
};

// The loops only set what the input lists, so releasing with hold(pad, {}) relies on plugIn()
// giving a pad with no button down and the sticks centred.
void hold(test::ScriptedGamepad& pad, const PadInput& input) {
    pad.plugIn();
    // Triggers rest at -1.
    pad.pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    // Both triggers are reset before the axes loop, which lets a case's {rightTrigger, 1.0f}
    // replace the -1; the other way round the pull would be lost.
    pad.pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    for (int button : input.buttons) pad.pad.buttons[static_cast<std::size_t>(button)] = true;
    for (const auto& [axis, value] : input.axes) pad.pad.axes[static_cast<std::size_t>(axis)] = value;
}

constexpr int leftTrigger = GLFW_GAMEPAD_AXIS_LEFT_TRIGGER;
constexpr int rightTrigger = GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER;
constexpr int stickX = GLFW_GAMEPAD_AXIS_LEFT_X;
// Up is negative on this axis: -1 pairs with keypad 8 in the table below, +1 with keypad 5.
constexpr int stickY = GLFW_GAMEPAD_AXIS_LEFT_Y;

// The trigger picks the mode (left for T, right for R) and the stick or shoulder picks the keypad
// key. One row pulls the trigger only to 0.5, three quarters of its way from -1 to 1, so a part
// pull has to count too.
const struct ShapeCase {
    const char* name;
    PadInput pad;
    std::set<int> keys;
} shapeCases[] = {
    {"left trigger + stick left as T + keypad 4", {{}, {{leftTrigger, 1.0f}, {stickX, -1.0f}}}, {GLFW_KEY_T, GLFW_KEY_KP_4}},
    {"left trigger + stick right as T + keypad 6", {{}, {{leftTrigger, 1.0f}, {stickX, 1.0f}}}, {GLFW_KEY_T, GLFW_KEY_KP_6}},
    {"left trigger + stick up as T + keypad 8", {{}, {{leftTrigger, 1.0f}, {stickY, -1.0f}}}, {GLFW_KEY_T, GLFW_KEY_KP_8}},
    {"left trigger + stick down as T + keypad 5", {{}, {{leftTrigger, 1.0f}, {stickY, 1.0f}}}, {GLFW_KEY_T, GLFW_KEY_KP_5}},
    {"left trigger + right shoulder as T + keypad 9",
     {{GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER}, {{leftTrigger, 1.0f}}},
     {GLFW_KEY_T, GLFW_KEY_KP_9}},
    {"left trigger + left shoulder as T + keypad 7",
     {{GLFW_GAMEPAD_BUTTON_LEFT_BUMPER}, {{leftTrigger, 0.5f}}},
     {GLFW_KEY_T, GLFW_KEY_KP_7}},
    {"right trigger + stick left as R + keypad 4", {{}, {{rightTrigger, 1.0f}, {stickX, -1.0f}}}, {GLFW_KEY_R, GLFW_KEY_KP_4}},
    {"right trigger + stick right as R + keypad 6", {{}, {{rightTrigger, 1.0f}, {stickX, 1.0f}}}, {GLFW_KEY_R, GLFW_KEY_KP_6}},
    {"X with left trigger + stick left as T + keypad 4 + keypad 0",
     {{GLFW_GAMEPAD_BUTTON_X}, {{leftTrigger, 1.0f}, {stickX, -1.0f}}},
     {GLFW_KEY_T, GLFW_KEY_KP_4, GLFW_KEY_KP_0}},
    {"X with right trigger + stick right as R + keypad 6 + keypad 0",
     {{GLFW_GAMEPAD_BUTTON_X}, {{rightTrigger, 1.0f}, {stickX, 1.0f}}},
     {GLFW_KEY_R, GLFW_KEY_KP_6, GLFW_KEY_KP_0}},
};

class EditorGamepadTest : public testing::Test {
protected:
    // The pad is handed over by address, so later hold() calls change what the controls read
    // without setting it again.
    void SetUp() override {
        world.controls->setGamepad(&pad);
        hold(pad, {});
    }
    // The piece set to `start` and selected, then one update of a second with the pad
    // and keys held and one with both released.
    glm::mat4 shaped(const PadInput& input, const std::set<int>& keys) {
        // Putting the piece back first makes runs comparable; without it the pad's run would start
        // from the matrix the keyboard's run had left.
        world.controls->editCourse(CourseEdit::placePiece(1, start));
        world.controls->editor().selectRings = false;
        world.controls->editor().selectedPiece = 1;
        hold(pad, input);
        world.update(1000, keys);
        hold(pad, {});
        // An update of no time lets the controls see the release without shaping any further, so
        // the next run starts with nothing held.
        world.update(0, {});
        // Read from the drawn piece instead of the course, so the edit must also have reached the
        // scene.
        return world.drawn.pieces[1]->modelMatrix;
    }

    test::EditorWorld world{test::smallCourse()};
    test::ScriptedGamepad pad;
    // Turned about a slanted axis and away from the origin, so a move or turn made in the wrong
    // frame gives a different matrix.
    const glm::mat4 start =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), 0.5f, glm::normalize(glm::vec3(1, 2, 3)));
};

TEST_F(EditorGamepadTest, EachPadInputShapesAsItsKeyboardTwinWithoutFlying) {
    world.press({GLFW_KEY_E});
    ASSERT_TRUE(world.controls->editor().editMode);
    for (const ShapeCase& c : shapeCases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 byKeys = shaped({}, c.keys);
        // Taken after the keyboard's run, so the comparison below covers the pad's run alone.
        const glm::vec3 cameraBefore = world.controls->camera().position;
        const glm::mat4 byPad = shaped(c.pad, {});
        // Without this check, two inputs that both did nothing would agree and pass. The equality
        // after it has no tolerance: both ways must do the same arithmetic over the same 1000 ms.
        EXPECT_NE(byKeys, start);
        EXPECT_EQ(byPad, byKeys);
        EXPECT_EQ(world.controls->camera().position, cameraBefore) << "shaping, the stick and shoulders fly nothing";
    }
}

TEST_F(EditorGamepadTest, DpadUpAndDownSelectAsUAndI) {
    world.press({GLFW_KEY_E});
    const struct {
        const char* name;
        int button;
        int key;
    } cases[] = {
        {"d-pad up as U", GLFW_GAMEPAD_BUTTON_DPAD_UP, GLFW_KEY_U},
        {"d-pad down as I", GLFW_GAMEPAD_BUTTON_DPAD_DOWN, GLFW_KEY_I},
    };
    struct Selection {
        bool rings;
        std::uint32_t piece, ring;
        bool operator==(const Selection& other) const {
            return rings == other.rings && piece == other.piece && ring == other.ring;
        }
    };
    // Writes the starting selection straight into the editor, holds the input for one update, then
    // releases it for another, so the next run's press is a new one.
    const auto selectedAfter = [&](const PadInput& input, const std::set<int>& keys, const Selection& from) {
        world.controls->editor().selectRings = from.rings;
        world.controls->editor().selectedPiece = from.piece;
        world.controls->editor().selectedRing = from.ring;
        hold(pad, input);
        world.update(200, keys);
        hold(pad, {});
        world.update(200, {});
        return Selection{world.controls->editor().selectRings, world.controls->editor().selectedPiece, world.controls->editor().selectedRing};
    };
    for (const auto& c : cases) {
        // The starts cover pieces and rings as the selected list. Each key must move the selection
        // from each of them, since the check on byKey refuses a start where nothing changes.
        for (const Selection& from : {Selection{false, 0, 0}, Selection{true, 2, 1}, Selection{false, 1, 0}}) {
            SCOPED_TRACE(std::string(c.name) + " from piece " + std::to_string(from.piece) + ", ring " +
                         std::to_string(from.ring) + (from.rings ? ", rings" : ", pieces"));
            const Selection byKey = selectedAfter({}, {c.key}, from);
            const Selection byPad = selectedAfter({{c.button}, {}}, {}, from);
            EXPECT_FALSE(byKey == from);
            EXPECT_TRUE(byPad == byKey);
        }
    }
}

TEST_F(EditorGamepadTest, InARaceTheSameInputsLeaveTheCourseAlone) {
    world.press({GLFW_KEY_ENTER});
    ASSERT_FALSE(world.controls->editor().editMode);
    // A copy, so it keeps the course as it was while the inputs below run.
    const Course before = world.controls->course();
    std::vector<PadInput> inputs;
    // Only the pad half of each row is used here; the keyboard twins play no part in this test.
    for (const ShapeCase& c : shapeCases) inputs.push_back(c.pad);
    inputs.push_back({{GLFW_GAMEPAD_BUTTON_DPAD_UP}, {}});
    for (const PadInput& input : inputs) {
        hold(pad, input);
        world.update(1000, {});
        hold(pad, {});
        world.update(0, {});
    }
    const Course after = world.controls->course();
    EXPECT_EQ(after.pieces, before.pieces);
    EXPECT_EQ(after.rings, before.rings);
    // The d-pad would move the selection in the editor; here it must still be on the first piece.
    EXPECT_EQ(world.controls->editor().selectedPiece, 0u);

    // X still shows or hides the ghost in a race; in the editor it only speeds the shaping.
    const bool ghost = world.controls->switches().showGhost;
    hold(pad, {{GLFW_GAMEPAD_BUTTON_X}, {}});
    world.update(200, {});
    hold(pad, {});
    world.update(200, {});
    EXPECT_NE(world.controls->switches().showGhost, ghost);
    world.press({GLFW_KEY_E});
    hold(pad, {{GLFW_GAMEPAD_BUTTON_X}, {}});
    world.update(200, {});
    hold(pad, {});
    world.update(200, {});
    // The variable still holds the value from before the first X. That press flipped the switch
    // once, so a second flip in the editor would bring it back to the old value and fail here.
    EXPECT_NE(world.controls->switches().showGhost, ghost) << "unchanged in the editor";
}

// Out of the editor the pad's actions are the plain gamepad's, trigger or not: the stick
// steers a race as it always did. In the editor a pulled trigger turns it to shaping.
TEST(EditorGamepadActionsTest, OnlyTheEditorSeesTheEditorsMapping) {
    test::ScriptedGamepad pad;
    GamepadActions plain(&pad);
    EditorGamepadActions editorPad(&plain, &pad);
    // A second plain mapping reads the same pad, so polling through the wrapper cannot disturb
    // whatever the reference keeps between polls.
    GamepadActions reference(&pad);
    std::vector<PadInput> inputs;
    for (const ShapeCase& c : shapeCases) inputs.push_back(c.pad);
    inputs.push_back({{GLFW_GAMEPAD_BUTTON_DPAD_UP}, {}});
    inputs.push_back({{GLFW_GAMEPAD_BUTTON_DPAD_DOWN}, {}});
    for (const PadInput& input : inputs) {
        hold(pad, input);
        // Fresh states for each input, so nothing held for the previous one can hide a difference.
        ActionState wrapped, alone;
        editorPad.setEditing(false);
        editorPad.poll(wrapped);
        reference.poll(alone);
        EXPECT_EQ(wrapped.held, alone.held);
    }

    // With the trigger pulled, stick up must become the move mode plus keypad 8 and must lose its
    // plain meanings, or the camera would fly while the piece moves.
    hold(pad, {{}, {{leftTrigger, 1.0f}, {stickY, -1.0f}}});
    ActionState editing;
    editorPad.setEditing(true);
    editorPad.poll(editing);
    EXPECT_TRUE(editing.isHeld(Action::MoveSelection));
    EXPECT_TRUE(editing.isHeld(Action::Pad8));
    EXPECT_FALSE(editing.isHeld(Action::FlyForward));
    EXPECT_FALSE(editing.isHeld(Action::SteerForward));

    // Editing stays switched on and the same ActionState is polled again, so Pad8 from the poll
    // before must be cleared as well as FlyForward set.
    hold(pad, {{}, {{stickY, -1.0f}}});
    editorPad.poll(editing);
    EXPECT_TRUE(editing.isHeld(Action::FlyForward)) << "no trigger: the stick flies";
    EXPECT_FALSE(editing.isHeld(Action::Pad8));
}

}  // namespace
}  // namespace pelk

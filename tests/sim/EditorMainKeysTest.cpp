// The editor's keys for keyboards without a keypad: each main key shapes the selection
// exactly as its keypad twin does, in every mode.
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pelk {
namespace {

TEST(EditorMainKeysTest, EachMainKeyShapesAsItsKeypadTwin) {
    const struct {
        const char* name;
        int keypad;
        int main;
    } twins[] = {
        {"Left as keypad 4", GLFW_KEY_KP_4, GLFW_KEY_LEFT},
        {"Right as keypad 6", GLFW_KEY_KP_6, GLFW_KEY_RIGHT},
        {"Up as keypad 8", GLFW_KEY_KP_8, GLFW_KEY_UP},
        {"Down as keypad 5", GLFW_KEY_KP_5, GLFW_KEY_DOWN},
        {"Page Up as keypad 9", GLFW_KEY_KP_9, GLFW_KEY_PAGE_UP},
        {"Page Down as keypad 7", GLFW_KEY_KP_7, GLFW_KEY_PAGE_DOWN},
        {"Home as keypad 1", GLFW_KEY_KP_1, GLFW_KEY_HOME},
        {"End as keypad 2", GLFW_KEY_KP_2, GLFW_KEY_END},
    };
    const struct {
        const char* name;
        int key;
    } modes[] = {{"T moves", GLFW_KEY_T}, {"R turns", GLFW_KEY_R}, {"Z scales", GLFW_KEY_Z}};
    const struct {
        const char* name;
        int keypad;  // 0: none
        int main;
    } speeds[] = {{"at normal speed", 0, 0}, {"Left Alt as keypad 0", GLFW_KEY_KP_0, GLFW_KEY_LEFT_ALT}};

    test::EditorWorld world(test::smallCourse());
    world.press({GLFW_KEY_E});
    ASSERT_TRUE(world.controls->editor().editMode);
    const glm::mat4 start =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), 0.5f, glm::normalize(glm::vec3(1, 2, 3)));
    // Keypad 1 and 2 scale only: elsewhere both twins leave the piece alone.
    const auto shaped = [&](int mode, std::set<int> keys) {
        world.controls->editCourse(CourseEdit::placePiece(1, start));
        world.controls->editor().selectRings = false;
        world.controls->editor().selectedPiece = 1;
        keys.insert(mode);
        world.update(1000, keys);
        world.update(0, {});
        return world.drawn.pieces[1]->modelMatrix;
    };
    int changed = 0;
    for (const auto& mode : modes) {
        for (const auto& twin : twins) {
            for (const auto& speed : speeds) {
                SCOPED_TRACE(std::string(mode.name) + ", " + twin.name + ", " + speed.name);
                std::set<int> keypad{twin.keypad}, main{twin.main};
                if (speed.keypad) keypad.insert(speed.keypad), main.insert(speed.main);
                const glm::mat4 byKeypad = shaped(mode.key, keypad);
                const glm::mat4 byMain = shaped(mode.key, main);
                EXPECT_EQ(byMain, byKeypad);
                if (byKeypad != start) ++changed;
            }
        }
    }
    // Every pair changes the piece but keypad 1 and 2 outside scaling (2 keys, 2 modes, 2 speeds).
    EXPECT_EQ(changed, 3 * 8 * 2 - 8);
}

}  // namespace
}  // namespace pelk

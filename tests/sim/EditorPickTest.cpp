// A left click in the editor selects the piece or ring at the view's centre (the cursor
// stays there: it turns the view).
#include "game/editor/ViewPick.h"
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pelk {
namespace {

// Each test gets its own world, already in the editor, so a selection left by one test never
// reaches another.
class EditorPickTest : public testing::Test {
protected:
    void SetUp() override {
        world.press({GLFW_KEY_E});
        ASSERT_TRUE(world.controls->editor().editMode);
    }
    // The camera 15 units back from target along `along`, looking at it; one click.
    void clickAt(const glm::vec3& target, glm::vec3 along) {
        // Unit length makes 15 a true distance and keeps along.y within asin's range.
        along = glm::normalize(along);
        Controls& controls = *world.controls;
        controls.camera().position = target - 15.0f * along;
        controls.camera().verticalAngle = std::asin(along.y);
        // Yaw 0 looks along +z and pi/2 along +x.
        controls.camera().horizontalAngle = std::atan2(along.x, along.z);
        world.keys.buttons = {GLFW_MOUSE_BUTTON_LEFT};
        world.update(200, {});
        // update() replaces only the held keys, so the button is let go by hand; otherwise the
        // next clickAt would continue this press.
        world.keys.buttons.clear();
        world.update(0, {});
    }

    test::EditorWorld world{test::smallCourse()};
};

TEST_F(EditorPickTest, AClickOnAnObjectsCentreSelectsIt) {
    const Course course = test::smallCourse();
    const struct {
        const char* name;
        bool ring;
        std::size_t index;
        glm::vec3 along;
    } cases[] = {
        {"piece 2 from above", false, 1, {-0.3f, -0.8f, -0.5f}},
        {"piece 3 along the course", false, 2, {0.05f, -0.1f, 1.0f}},
        {"ring 2 from the side", true, 1, {1.0f, -0.2f, 0.1f}},
        {"piece 2 from below", false, 1, {0.2f, 0.9f, 0.3f}},
        {"ring 1, lying over piece 1", true, 0, {-0.1f, -1.0f, 0.2f}},
        {"piece 1 from the side", false, 0, {0.4f, -0.6f, 0.2f}},
    };
    // The cases share one world, and neighbours name different objects, so from the second on a
    // click that selects nothing fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A ring's centre is its matrix's translation: ring 1 is at (1, 3, 4), which puts the
        // camera near (2.5, 17.6, 1.1).
        const glm::vec3 target =
            c.ring ? glm::vec3(course.rings[c.index][3]) : ViewPick::pieceCentre(course.pieces[c.index]);
        clickAt(target, c.along);
        EXPECT_EQ(world.controls->editor().selectRings, c.ring);
        EXPECT_EQ(c.ring ? world.controls->editor().selectedRing : world.controls->editor().selectedPiece, c.index);
    }
}

TEST_F(EditorPickTest, AClickAtTheSkyKeepsTheSelection) {
    world.controls->editor().selectRings = false;
    world.controls->editor().selectedPiece = 2;
    // The camera stands near y = 185 looking almost straight up, with the course, placed at y 2
    // and 3, far behind it.
    clickAt(glm::vec3(0.0f, 200.0f, 0.0f), {0.0f, 1.0f, 0.1f});
    EXPECT_FALSE(world.controls->editor().selectRings);
    EXPECT_EQ(world.controls->editor().selectedPiece, 2u);
}

}  // namespace
}  // namespace pelk

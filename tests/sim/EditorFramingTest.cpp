// The editor shows where you are: it opens looking at the selected piece (or ring, or the
// first piece), the full stop (.) looks there again after flying away, and the display warns when no
// piece lies under the start, where Enter drops the marble.
#include "game/editor/EditorDisplay.h"
#include "tests/sim/EditorWorld.h"
#include "tests/sim/SimFixtures.h"
#include "track/PieceKinds.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelk {
namespace {

using test::EditorWorld;

// The angle between where the editor camera looks and the way to target, in radians.
float offAim(const Controls& controls, const glm::vec3& target) {
    const float h = controls.camera().horizontalAngle, v = controls.camera().verticalAngle;
    const glm::vec3 look(std::cos(v) * std::sin(h), std::sin(v), std::cos(v) * std::cos(h));
    return std::acos(std::clamp(glm::dot(look, glm::normalize(target - controls.camera().position)), -1.0f, 1.0f));
}

glm::vec3 pieceMiddle(const CoursePiece& piece) {
    return glm::vec3(piece.placement * glm::vec4(glm::vec3(pieceCentreLine(piece.kind, 0.5)), 1.0f));
}

TEST(EditorFraming, TheEditorOpensOnTheSelectionAndTabLooksThereAgain) {
    const Course course = test::shippedCourse();
    EditorWorld world(course);
    Controls& controls = *world.controls;
    // Far from the course and looking at the sky, as the race camera may leave it.
    controls.camera().position = glm::vec3(300.0f, 200.0f, -300.0f);
    controls.camera().verticalAngle = 1.2f;
    world.press({GLFW_KEY_E});
    ASSERT_TRUE(controls.editor().editMode);
    const struct {
        const char* what;
        bool rings;
        std::uint32_t index;
        glm::vec3 target;
    } cases[] = {
        {"the first piece, as the editor opens", false, 0, pieceMiddle(course.pieces[0])},
        {"piece 7", false, 7, pieceMiddle(course.pieces[7])},
        {"ring 3", true, 3, glm::vec3(course.rings[3][3])},
    };
    bool opened = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!opened) {
            controls.editor().selectRings = c.rings;
            (c.rings ? controls.editor().selectedRing : controls.editor().selectedPiece) = c.index;
            controls.camera().position = glm::vec3(300.0f, 200.0f, -300.0f);
            controls.camera().horizontalAngle = 0.3f;
            world.press({GLFW_KEY_PERIOD});
        }
        opened = false;
        EXPECT_LT(offAim(controls, c.target), 0.05f) << "not looking at it";
        const float distance = glm::distance(controls.camera().position, c.target);
        EXPECT_GT(distance, 8.0f) << "too near to see round it";
        EXPECT_LT(distance, 25.0f) << "too far to see it";
        EXPECT_GT(controls.camera().position.y, c.target.y) << "looking down at it";
    }
}

TEST(EditorFraming, TheDisplayWarnsWhenNoPieceLiesUnderTheStart) {
    const std::string warning = EditorDisplay::startInAirLine;
    const auto warns = [&warning](EditorWorld& world) {
        const std::vector<std::string> lines = world.controls->editorTools().statusLines(0);
        return std::find(lines.begin(), lines.end(), warning) != lines.end();
    };
    Course shipped = test::shippedCourse();
    EditorWorld onCourse(shipped);
    onCourse.press({GLFW_KEY_E});
    EXPECT_FALSE(warns(onCourse)) << "the shipped course starts on its first ramp";
    EXPECT_TRUE(onCourse.controls->startHeading().has_value());

    // The small course lies far from the start: the marble would fall.
    EditorWorld away(test::smallCourse());
    away.press({GLFW_KEY_E});
    EXPECT_TRUE(warns(away));
    EXPECT_FALSE(away.controls->startHeading().has_value());
}

}  // namespace
}  // namespace pelk

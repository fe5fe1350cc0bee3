// J in the editor: the chosen kind joins the selected piece's exit, for every pair of kinds,
// measured on the pieces' centre lines (not on the exit table J itself reads).
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pelk {
namespace {

glm::vec3 placed(const glm::mat4& placement, const glm::dvec3& local) {
    return glm::vec3(placement * glm::vec4(glm::vec3(local), 1.0f));
}

glm::vec3 travel(const glm::mat4& placement, double heading) {
    return glm::normalize(glm::vec3(placement * glm::vec4(static_cast<float>(std::sin(heading)), 0.0f,
                                                         static_cast<float>(std::cos(heading)), 0.0f)));
}

TEST(EditorJoinTest, APieceAddedAtAnExitJoinsForEveryPairOfKinds) {
    const int addKeys[pieceKindCount] = {GLFW_KEY_1, GLFW_KEY_2, GLFW_KEY_3, GLFW_KEY_4};
    // Turned about a slanted axis and off the origin: a join computed in the wrong frame shows.
    const glm::mat4 parentPlacement =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3, 20, -4)), 0.7f, glm::normalize(glm::vec3(0.2f, 1, 0.1f)));
    for (const PieceKindInfo& parent : pieceKinds) {
        for (int k = 0; k < pieceKindCount; ++k) {
            const PieceKindInfo& child = pieceKinds[k];
            SCOPED_TRACE(std::string(parent.keyword) + " then " + child.keyword);
            Course course;
            course.pieces = {{parent.kind, parentPlacement}};
            test::EditorWorld world(course);
            world.press({GLFW_KEY_E});
            world.controls->selectedPiece = 0;
            world.press({addKeys[k]});  // chooses the kind (and adds one at the camera)
            ASSERT_EQ(world.pieces.size(), 2u);
            world.controls->selectedPiece = 0;
            world.press({GLFW_KEY_J});

            const Course now = world.controls->course();
            ASSERT_EQ(now.pieces.size(), 3u);
            const CoursePiece& joined = now.pieces[2];
            EXPECT_EQ(joined.kind, child.kind);
            EXPECT_EQ(world.controls->selectedPiece, 2u) << "the new piece is selected, so J goes on from it";
            const glm::vec3 exitAt = placed(parentPlacement, pieceCentreLine(parent.kind, 1.0));
            const glm::vec3 entryAt = placed(joined.placement, pieceCentreLine(child.kind, 0.0));
            EXPECT_LT(glm::distance(exitAt, entryAt), 1e-4f);
            const glm::vec3 exitAlong = travel(parentPlacement, pieceHeading(parent.kind, 1.0));
            const glm::vec3 entryAlong = travel(joined.placement, pieceHeading(child.kind, 0.0));
            EXPECT_LT(glm::distance(exitAlong, entryAlong), 1e-4f);
            const glm::vec3 exitUp(parentPlacement[1]), entryUp(joined.placement[1]);
            EXPECT_LT(glm::distance(exitUp, entryUp), 1e-4f);
        }
    }
}

TEST(EditorJoinTest, JoinsAStraightToTheLastPieceUntilAKindIsChosen) {
    test::EditorWorld world(test::smallCourse());
    world.press({GLFW_KEY_E});
    world.press({GLFW_KEY_I});  // rings selected: J goes on from the last piece
    world.press({GLFW_KEY_J});
    const Course now = world.controls->course();
    ASSERT_EQ(now.pieces.size(), 4u);
    EXPECT_EQ(now.pieces[3].kind, PieceKind::Straight);
    const glm::vec3 rampExit = placed(now.pieces[2].placement, pieceCentreLine(PieceKind::Ramp, 1.0));
    EXPECT_LT(glm::distance(rampExit, glm::vec3(now.pieces[3].placement[3])), 1e-4f);
    EXPECT_FALSE(world.controls->selectRings);
}

}  // namespace
}  // namespace pelk

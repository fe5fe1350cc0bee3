// J in the editor: the chosen kind joins the selected piece's exit, for every pair of kinds,
// measured on the pieces' centre lines (not on the exit table J itself reads).
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
            world.controls->editor().selectedPiece = 0;
            world.press({addKeys[k]});  // chooses the kind (and adds one at the camera)
            ASSERT_EQ(world.drawn.pieces.size(), 2u);
            world.controls->editor().selectedPiece = 0;
            world.press({GLFW_KEY_J});

            const Course now = world.controls->course();
            ASSERT_EQ(now.pieces.size(), 3u);
            const CoursePiece& joined = now.pieces[2];
            EXPECT_EQ(joined.kind, child.kind);
            EXPECT_EQ(world.controls->editor().selectedPiece, 2u) << "the new piece is selected, so J goes on from it";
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
    EXPECT_FALSE(world.controls->editor().selectRings);
}

bool shows(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// G chooses the kind without adding anything, round the four in order; each J then adds
// that kind at the exit of the piece before it. G in the editor leaves the ghost alone.
TEST(EditorJoinTest, GChoosesTheKindInTurnAndJAddsItAtTheExit) {
    test::EditorWorld world(test::smallCourse());
    world.press({GLFW_KEY_E});
    EditorTools& tools = world.controls->editorTools();
    EXPECT_TRUE(shows(tools.statusLines(world.controls->ticks()), "J adds: straight"));
    const bool ghost = world.controls->switches().showGhost;
    const struct {
        PieceKind kind;
        const char* shown;
    } turns[] = {{PieceKind::Left, "J adds: left curve"},
                 {PieceKind::Right, "J adds: right curve"},
                 {PieceKind::Ramp, "J adds: ramp"},
                 {PieceKind::Straight, "J adds: straight"},
                 {PieceKind::Left, "J adds: left curve"}};
    world.controls->editor().selectedPiece = 2;
    std::size_t count = world.controls->course().pieces.size();
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.shown);
        world.press({GLFW_KEY_G});
        EXPECT_EQ(tools.joinKind, turn.kind);
        EXPECT_TRUE(shows(tools.statusLines(world.controls->ticks()), turn.shown));
        ASSERT_EQ(world.controls->course().pieces.size(), count) << "G adds nothing";
        world.press({GLFW_KEY_J});
        const Course now = world.controls->course();
        ASSERT_EQ(now.pieces.size(), count + 1);
        const CoursePiece& parent = now.pieces[count - 1];
        const CoursePiece& joined = now.pieces[count];
        EXPECT_EQ(joined.kind, turn.kind);
        const glm::vec3 exitAt = placed(parent.placement, pieceCentreLine(parent.kind, 1.0));
        const glm::vec3 entryAt = placed(joined.placement, pieceCentreLine(joined.kind, 0.0));
        EXPECT_LT(glm::distance(exitAt, entryAt), 1e-4f);
        const glm::vec3 exitAlong = travel(parent.placement, pieceHeading(parent.kind, 1.0));
        const glm::vec3 entryAlong = travel(joined.placement, pieceHeading(joined.kind, 0.0));
        EXPECT_LT(glm::distance(exitAlong, entryAlong), 1e-4f);
        ++count;
    }
    EXPECT_EQ(world.controls->switches().showGhost, ghost);

    // A kind added with 1 to 4 still sets it; G goes on from there.
    world.press({GLFW_KEY_4});
    EXPECT_EQ(tools.joinKind, PieceKind::Right);
    world.press({GLFW_KEY_G});
    EXPECT_EQ(tools.joinKind, PieceKind::Ramp);

    // Out of the editor G is the ghost's key as ever.
    world.press({GLFW_KEY_E});
    world.press({GLFW_KEY_G});
    EXPECT_NE(world.controls->switches().showGhost, ghost);
    EXPECT_EQ(tools.joinKind, PieceKind::Ramp);
}

}  // namespace
}  // namespace pelk

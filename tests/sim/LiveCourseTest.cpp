// The live course is one value: after every edit the drawn pieces and rings and the
// bodies are the course's, each kept piece and ring keeps its id, and the selection's
// bob is only drawn.
#include "game/race/LiveCourse.h"
#include "physics/PhysicsWorld.h"
#include "tests/sim/EditorWorld.h"
#include "track/CourseEdit.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace pelk {
namespace {

// An unturned pose at the given place. glm stores matrices by column, so the position is in column
// 3.
glm::mat4 at(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); }

// For poses read back from a physics body, where the trip through Bullet's transform may round the
// values. Drawn poses are compared exactly instead. The indices are column, then row.
void expectNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "[" << c << "][" << r << "]";
}

class LiveCourseTest : public ::testing::Test {
protected:
    void SetUp() override { physics.createGroundBody(); }
    // What is drawn and what collides is what the course holds, piece i with body i.
    void expectFollows() {
        // The sizes are asserted before any indexing, so a missing piece or body ends the check
        // rather than reading past a list. trackBodies holds the pieces' bodies alone; the ground
        // body from SetUp is not counted.
        const Course& course = live.layout();
        ASSERT_EQ(drawn.pieces.size(), course.pieces.size());
        ASSERT_EQ(physics.trackBodies.size(), course.pieces.size());
        for (std::size_t i = 0; i < drawn.pieces.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            // The cast is unchecked and relies on everything in drawn.pieces being a scene::Track.
            const auto* piece = static_cast<const scene::Track*>(drawn.pieces[i].get());
            EXPECT_EQ(piece->getName(), pieceKindInfo(course.pieces[i].kind).keyword);
            EXPECT_EQ(piece->modelMatrix, course.pieces[i].placement);
            // Removing a piece shifts those after it, so their bodyIndex must shift too: after
            // piece 1 of three goes, the old piece 2 must point at body 1.
            EXPECT_EQ(piece->bodyIndex, static_cast<int>(i));
            expectNear(physics.getTrackModelMatrix(static_cast<int>(i)), course.pieces[i].placement);
        }
        ASSERT_EQ(drawn.rings.size(), course.rings.size());
        for (std::size_t i = 0; i < drawn.rings.size(); ++i) {
            EXPECT_EQ(drawn.rings[i]->modelMatrix, course.rings[i]) << "ring " << i;
        }
    }
    std::vector<std::uint32_t> pieceIds() const {
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < live.layout().pieces.size(); ++i) ids.push_back(live.pieceId(i));
        return ids;
    }
    std::vector<std::uint32_t> ringIds() const {
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < live.layout().rings.size(); ++i) ids.push_back(live.ringId(i));
        return ids;
    }

    DrawnCourse drawn;
    PhysicsWorld physics;
    // live works on the drawn and physics above, so it is declared after them and destroyed before
    // them.
    LiveCourse live{drawn, nullptr, &physics, nullptr};
};

// Edits run one after another on the same course, each from the state the last one left, so their
// order in the table matters. Expected ids follow the piece, not its index: piece 2 sits at index
// 1 after the removal and at index 2 again after the undo.
TEST_F(LiveCourseTest, EveryEditLeavesInstancesAndBodiesAsTheCourseAndKeepsTheIdsOfWhatStays) {
    Course start;
    start.pieces = {{PieceKind::Ramp, at(0, 10, 0)}, {PieceKind::Straight, at(0, 9, 8)}, {PieceKind::Left, at(0, 8, 16)}};
    start.rings = {at(0, 11, 2), at(0, 10, 10), at(0, 9, 18)};
    live.apply(CourseEdit::replace(start));
    expectFollows();
    const std::vector<std::uint32_t> firstPieces = pieceIds(), firstRings = ringIds();

    // Same kinds as the start, so replacing with it keeps the ids although piece 1 is moved and
    // turned. After a removal the returning piece gets a new id; its old one is not used again.
    Course undone = start;  // a move of piece 1 taken back by undo
    undone.pieces[1].placement = glm::rotate(at(3, 9, 8), 0.4f, glm::vec3(0, 1, 0));
    Course shuffled = start;  // a generated course: every piece another
    // It has a Ramp as the start does, but at another index and place, and that must not keep the
    // old Ramp's id. The rings are the start's, so theirs are kept.
    shuffled.pieces = {{PieceKind::Right, at(5, 5, 5)}, {PieceKind::Ramp, at(6, 6, 6)}};

    const struct {
        const char* name;
        CourseEdit edit;
        std::vector<std::uint32_t> pieces;  // the ids expected after it (0: a new one)
        std::vector<std::uint32_t> rings;
    } edits[] = {
        {"move piece 1", CourseEdit::placePiece(1, at(2, 9, 8)), firstPieces, firstRings},
        {"move ring 2", CourseEdit::placeRing(2, at(1, 9, 18)), firstPieces, firstRings},
        {"an undo puts piece 1 back turned", CourseEdit::replace(undone), firstPieces, firstRings},
        {"add a piece", CourseEdit::addPiece(PieceKind::Right, at(0, 7, 24)),
         {firstPieces[0], firstPieces[1], firstPieces[2], 0}, firstRings},
        {"remove the middle piece", CourseEdit::removePiece(1), {firstPieces[0], firstPieces[2], 0}, firstRings},
        {"remove the first ring", CourseEdit::removeRing(0), {firstPieces[0], firstPieces[2], 0},
         {firstRings[1], firstRings[2]}},
        {"add a ring", CourseEdit::addRing(at(0, 8, 26)), {firstPieces[0], firstPieces[2], 0},
         {firstRings[1], firstRings[2], 0}},
        {"an undo of the removal brings piece 1 back before the rest", CourseEdit::replace(undone),
         {firstPieces[0], 0, firstPieces[2]}, {0, firstRings[1], firstRings[2]}},
        {"a generated course", CourseEdit::replace(shuffled), {0, 0}, {0, firstRings[1], firstRings[2]}},
        {"an index beyond the list changes nothing", CourseEdit::removePiece(7), {0, 0}, {0, firstRings[1], firstRings[2]}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        // The edit is applied to a plain copy first, taken before live changes, which gives the
        // result that live.apply must match.
        Course expected = live.layout();
        e.edit.applyTo(expected);
        live.apply(e.edit);
        EXPECT_EQ(live.layout().pieces, expected.pieces);
        EXPECT_EQ(live.layout().rings, expected.rings);
        expectFollows();
        // Kept ids as listed; 0 in the table: one given since the start. No id twice.
        const auto checkIds = [](std::vector<std::uint32_t> now, const std::vector<std::uint32_t>& want,
                                 const std::vector<std::uint32_t>& first) {
            ASSERT_EQ(now.size(), want.size());
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (want[i] != 0) {
                    EXPECT_EQ(now[i], want[i]) << "index " << i;
                } else {
                    EXPECT_EQ(std::find(first.begin(), first.end(), now[i]), first.end()) << "index " << i;
                }
            }
            // now was passed by value, so it can be sorted; equal ids then stand side by side,
            // where adjacent_find sees them.
            std::sort(now.begin(), now.end());
            EXPECT_EQ(std::adjacent_find(now.begin(), now.end()), now.end());
        };
        checkIds(pieceIds(), e.pieces, firstPieces);
        checkIds(ringIds(), e.rings, firstRings);
    }
}

TEST_F(LiveCourseTest, AKeptPieceKeepsItsInstance) {
    Course start;
    start.pieces = {{PieceKind::Ramp, at(0, 10, 0)}, {PieceKind::Straight, at(0, 9, 8)}};
    live.apply(CourseEdit::replace(start));
    // Kept for comparing addresses only. The piece moves from index 1 to 0, but the object itself
    // must be the same one.
    const scene::SceneObject* last = drawn.pieces[1].get();
    live.apply(CourseEdit::removePiece(0));
    ASSERT_EQ(drawn.pieces.size(), 1u);
    EXPECT_EQ(drawn.pieces[0].get(), last) << "the piece that stayed was not built again";
    expectFollows();
}

// The editor marks its selection by drawing it 0.03 low on alternate updates; the course,
// the body and what is saved keep it where it is.
TEST(EditorBob, TheSelectionsBobIsOnlyDrawn) {
    test::EditorWorld world(test::smallCourse());
    const Course course = test::smallCourse();
    // E enters the editor here and leaves it at the end of the test.
    world.press({GLFW_KEY_E});
    world.press({GLFW_KEY_U});  // piece 1
    ASSERT_EQ(world.controls->editor().selectedPiece, 1u);
    std::vector<float> lifts;
    // Four updates cover the alternation twice, so both the change and the return to the first
    // lift can be seen.
    for (int i = 0; i < 4; ++i) {
        world.update(16, {});
        const auto* piece = static_cast<const scene::Track*>(world.drawn.pieces[1].get());
        lifts.push_back(piece->lift);
        EXPECT_EQ(piece->modelMatrix, course.pieces[1].placement);
        expectNear(world.physics.getTrackModelMatrix(1), course.pieces[1].placement);
        glm::mat4 drawn = course.pieces[1].placement;
        // Column 3 is the position, so the lift changes the height alone and leaves the turn as it
        // is.
        drawn[3].y += piece->lift;
        EXPECT_EQ(piece->drawnPose(), drawn);
        EXPECT_EQ(world.controls->course().pieces, course.pieces);
        EXPECT_FLOAT_EQ(static_cast<const scene::Track*>(world.drawn.pieces[0].get())->lift, 0.0f) << "only the selection bobs";
    }
    EXPECT_NE(lifts[0], lifts[1]) << "the bob alternates";
    EXPECT_EQ(lifts[0], lifts[2]);
    // Which of the two updates is the low one is left open; with the check above that they differ,
    // exactly one of them is at -0.03.
    EXPECT_TRUE(lifts[0] == -0.03f || lifts[1] == -0.03f);
    // Leaving the editor, nothing is drawn low.
    world.press({GLFW_KEY_E});
    // Includes the piece that was selected, whose lift must go back to 0 even if the last update
    // drew it low.
    for (const auto& piece : world.drawn.pieces) {
        EXPECT_FLOAT_EQ(static_cast<const scene::Track*>(piece.get())->lift, 0.0f);
    }
}

}  // namespace
}  // namespace pelk

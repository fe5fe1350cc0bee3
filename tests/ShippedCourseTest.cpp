// The shipped course under the real physics: the reset marble must land on the
// first piece and roll on without falling off at the start.
#include "physics/PhysicsWorld.h"
#include "scene/MeshReader.h"
#include "tests/support/ShippedCourse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using pelk::PhysicsWorld;
using pelk::test::ShippedCourse;

namespace {

constexpr float stepSeconds = 1.0f / 60.0f;
constexpr float marbleRadius = 0.25f;
constexpr float pickupDistance = 1.0f;

// Both tests start from the same state: a new world with the whole course in it and the marble
// just reset.
class ShippedCourseRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(course.load()) << "cannot read the shipped course";
        world.createGroundBody();
        world.createMarbleBody();
        for (std::size_t i = 0; i < course.pieces.size(); ++i) {
            // The returned index must equal the piece's place in the course, so the bodies have to
            // be added in course order.
            ASSERT_EQ(static_cast<int>(i), world.addTrackBody(course.localCollision[i], course.pieces[i].matrix));
        }
        world.resetMarble();
    }

    glm::vec3 step() {
        // The time passed equals the fixed step, so Bullet makes one substep per call and 60 calls
        // are one simulated second. The limit of 10 is not reached.
        world.dynamicsWorld->stepSimulation(stepSeconds, 10, stepSeconds);
        // Column 3 of the model matrix is the translation, here the marble's centre.
        return glm::vec3(world.getMarbleModelMatrix()[3]);
    }

    ShippedCourse course;
    PhysicsWorld world;
};

TEST_F(ShippedCourseRun, ResetMarbleLandsOnTheFirstPieceAndStaysOnForTwoSeconds) {
    bool landed = false;
    for (int i = 1; i <= 120; ++i) {
        const glm::vec3 p = step();
        ASSERT_GT(p.y, 0.0f) << "fell off the course after " << i << " steps";
        float floor = 0.0f;
        int piece = -1;
        ASSERT_TRUE(course.surfaceBelow(p, 5.0f, floor, piece))
            << "no track under the marble after " << i << " steps at " << p.x << ", " << p.y << ", " << p.z;
        // i counts finished steps from 1, so 60 means one full second has been simulated.
        if (i == 60) {
            // One second in: resting on the first piece's floor, not caught on a rail.
            EXPECT_EQ(0, piece);
            // p is the centre, so on a level floor the gap is one radius. On a slope it grows to
            // radius / cos(angle); the tolerance of 0.05 allows up to about 33 degrees.
            EXPECT_NEAR(marbleRadius, p.y - floor, 0.05f);
            landed = true;
        }
    }
    EXPECT_TRUE(landed);
}

// Without steering the marble should get well into the course; prints how far it got.
TEST_F(ShippedCourseRun, UnsteeredMarbleCollectsTheOpeningRings) {
    std::vector<bool> collected(course.rings.size(), false);
    std::size_t collectedCount = 0;
    int furthestPiece = 0;
    float lastFloor = 0.0f;
    int lastPiece = 0;
    glm::vec3 p(0.0f);
    int steps = 0;
    // 90 simulated seconds at 60 steps each, a bound for a marble that comes to rest before the
    // last ring.
    const int maxSteps = 90 * 60;
    for (; steps < maxSteps && collectedCount < collected.size(); ++steps) {
        p = step();
        for (std::size_t r = 0; r < course.rings.size(); ++r) {
            // Measured from centre to centre. The flag keeps a ring from counting again on the
            // following steps while the marble is still near it.
            if (!collected[r] && glm::distance(p, glm::vec3(course.rings[r][3])) < pickupDistance) {
                collected[r] = true;
                ++collectedCount;
                // steps has not yet been raised for the step just taken, hence the + 1.
                std::printf("ring %zu at %.2f s\n", r, (steps + 1) * stepSeconds);
            }
        }
        float floor = 0.0f;
        int piece = -1;
        // Finding no surface does not by itself mean a fall, since the marble may be in the air.
        // The run ends once it is also more than 3 below the last floor seen: with lastFloor at
        // 60, below 57.
        if (course.surfaceBelow(p, 3.0f, floor, piece)) {
            lastPiece = piece;
            lastFloor = floor;
            // The marble can roll back, so the furthest piece is kept apart from the last one.
            furthestPiece = std::max(furthestPiece, piece);
        } else if (p.y < lastFloor - 3.0f) {
            std::printf("left the course after piece %d (%s) at %.2f s, at (%.2f, %.2f, %.2f)\n", lastPiece,
                        course.pieces[lastPiece].keyword.c_str(), steps * stepSeconds, p.x, p.y, p.z);
            break;
        }
    }
    const glm::vec3 v(world.marbleBody->getLinearVelocity().x(), world.marbleBody->getLinearVelocity().y(),
                      world.marbleBody->getLinearVelocity().z());
    std::printf("unsteered: %zu of %zu rings, furthest piece %d of %zu, %.2f s, at (%.2f, %.2f, %.2f) speed %.2f\n",
                collectedCount, collected.size(), furthestPiece, course.pieces.size(), steps * stepSeconds, p.x, p.y,
                p.z, glm::length(v));
    // Fatal, because the next check indexes the first three rings.
    ASSERT_GE(collected.size(), 3u);
    EXPECT_TRUE(collected[0] && collected[1] && collected[2])
        << "an unsteered marble should roll down the opening ramps; one that never leaves the first piece "
           "usually means rolling friction holds it (Bullet 2.83+ combines it as rf0 * f1 + rf1 * f0, "
           "0.75 for marble and piece, where the game wants the older product rf0 * rf1 = 0)";
}

}  // namespace

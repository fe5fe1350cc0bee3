// What the sound reads from Bullet about the marble: a landing is a hit above
// the impact threshold, resting and rolling (also over the joints of the
// shipped course) stay below it, and the air is no touch.
#include "audio/SoundTuning.h"
#include "physics/MarbleContacts.h"
#include "physics/PhysicsWorld.h"
#include "tests/support/ShippedCourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pelk {
namespace {

const float kStep = 1.0f / 60.0f;
const float kThreshold = audio::tuning::kImpactThreshold;

class MarbleContactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.createGroundBody();
        world.createMarbleBody();  // 9.75 above the ground plane
    }

    MarbleContacts::Sample frame(float seconds = kStep) {
        world.dynamicsWorld->stepSimulation(seconds, 10, kStep);
        return contacts.take();
    }

    float height() const { return world.getMarbleModelMatrix()[3][1]; }

    PhysicsWorld world;
    MarbleContacts contacts{world};
};

TEST_F(MarbleContactsTest, DropOnTheGroundIsSilentInTheAirAHitOnLandingAndQuietAtRest) {
    int frames = 0;
    MarbleContacts::Sample sample;
    // Falling: no touch, no impulse.
    for (sample = frame(); !sample.touching && frames < 300; sample = frame(), ++frames) {
        ASSERT_EQ(0.0f, sample.impulse) << "frame " << frames << " at height " << height();
    }
    ASSERT_LT(frames, 300) << "never landed";
    EXPECT_GT(frames, 60);  // a fall of 9.75 takes 1.4 s
    // The frame it lands: a hit. A 9.75 drop at 14 per second is far above the threshold.
    EXPECT_GT(sample.impulse, kThreshold);

    for (int i = 0; i < 4 * 60; ++i) frame();  // bounces settle
    world.marbleBody->setLinearVelocity(btVector3(0, 0, 0));  // the first marble rolls on slowly
    world.marbleBody->setAngularVelocity(btVector3(0, 0, 0));
    for (int i = 0; i < 60; ++i) {
        sample = frame();
        EXPECT_TRUE(sample.touching);
        EXPECT_GT(sample.impulse, 0.0f);  // gravity presses it down
        EXPECT_LT(sample.impulse, kThreshold / 3);
        EXPECT_LT(sample.speed, 0.2f);
    }
}

TEST_F(MarbleContactsTest, LandingInsideALongFrameOfSeveralSubStepsIsStillSeen) {
    // Frames of ten sub-steps each, the landing on any of them.
    float largest = 0.0f;
    for (int i = 0; i < 12; ++i) largest = std::max(largest, frame(0.16f).impulse);
    EXPECT_GT(largest, kThreshold);
}

TEST_F(MarbleContactsTest, RollingOnTheGroundStaysBelowTheThreshold) {
    for (int i = 0; i < 5 * 60; ++i) frame();
    // Pushed along as the steering keys do, speeding up to several units a second.
    MarbleContacts::Sample sample;
    for (int i = 0; i < 180; ++i) {
        world.marbleBody->activate();
        world.marbleBody->applyCentralForce(btVector3(6, 0, 0));
        sample = frame();
        EXPECT_TRUE(sample.touching) << "frame " << i;
        EXPECT_LT(sample.impulse, kThreshold) << "frame " << i;
    }
    EXPECT_GT(sample.speed, 3.0f);
}

TEST_F(MarbleContactsTest, AResetMarbleInTheAirTouchesNothing) {
    for (int i = 0; i < 3 * 60; ++i) frame();
    ASSERT_TRUE(frame().touching);
    world.resetMarble();  // a new body high above the ground
    const MarbleContacts::Sample sample = frame();
    EXPECT_FALSE(sample.touching);
    EXPECT_EQ(0.0f, sample.impulse);
}

TEST(MarbleContactsOnTheCourse, RollingDownTheShippedCourseNeverReadsAsAnImpact) {
    test::ShippedCourse course;
    ASSERT_TRUE(course.load());
    PhysicsWorld world;
    world.createGroundBody();
    world.createMarbleBody();
    for (size_t i = 0; i < course.pieces.size(); ++i) world.addTrackBody(course.localCollision[i], course.pieces[i].matrix);
    world.resetMarble();
    MarbleContacts contacts(world);
    // The reset marble drops 0.5 onto the first ramp, a light landing, then rolls
    // down the ramp and through the first curves on its own for six seconds.
    int rollingFrames = 0;
    float landing = 0.0f, hardestRoll = 0.0f;
    bool landed = false;
    for (int i = 0; i < 6 * 60; ++i) {
        world.dynamicsWorld->stepSimulation(kStep, 10, kStep);
        const MarbleContacts::Sample sample = contacts.take();
        if (world.getMarbleModelMatrix()[3][1] < 45.0f) break;  // left the course
        if (!landed) {
            landed = sample.touching;
            landing = sample.impulse;
            continue;
        }
        if (!sample.touching) continue;
        ++rollingFrames;
        hardestRoll = std::max(hardestRoll, sample.impulse);
    }
    EXPECT_GT(rollingFrames, 60);
    // Entering the first curve at 5 units a second presses the marble into its wall at about 1.
    EXPECT_LT(hardestRoll, kThreshold);
    EXPECT_GT(landing, kThreshold);
}

}  // namespace
}  // namespace pelk

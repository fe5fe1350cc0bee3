// Saving follows what the step reports: a finish with a new best saves the track and the
// course's record once, B's win screen saves the track as it is and is no record, and
// off a race no ring is taken.
#include "game/race/BestTimes.h"
#include "game/courses/CourseSet.h"
#include "game/Simulation.h"
#include "tests/sim/EditorWorld.h"
#include "tests/support/TempFolderTest.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace pelk {
namespace {

bool has(const GameEvents& events, GameEventKind kind) {
    return std::any_of(events.begin(), events.end(), [kind](const GameEvent& event) { return event.kind == kind; });
}

// The shipped folder's layout in a temporary one: a track from before records were kept
// (its best time 31000, no records file), chosen on the start screen, stepped as the game does.
class WinSaving : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        Course older = test::smallCourse();
        older.bestTime = 31000.0;
        std::ofstream(at("1.track"), std::ios::binary) << older.text();
        std::ofstream(at("courses.list")) << "1.track 23600 First Descent\n";
        courses = std::make_unique<CourseSet>(folder, pelk::testConsole());
        world = std::make_unique<test::EditorWorld>(Course{}, courses.get());
        ASSERT_TRUE(world->controls->chooseCourse(0));
        ASSERT_EQ(world->controls->race().trackPath, at("1.track"));
        simulation = std::make_unique<Simulation>(world->controls.get(), &world->physics, &world->marble,
                                                  &world->referee, nullptr);
    }
    void TearDown() override {
        simulation.reset();
        world.reset();
        courses.reset();
        TempFolderTest::TearDown();
    }
    GameEvents step(const std::set<int>& held = {}) {
        world->keys.held = held;
        return simulation->step(0.2);
    }
    double fileBest() const {
        TrackFileData data;
        EXPECT_TRUE(readTrackFile(at("1.track"), data));
        return data.bestTime;
    }
    bool exists(const std::string& name) const { return std::ifstream(at(name)).good(); }

    std::unique_ptr<CourseSet> courses;
    std::unique_ptr<test::EditorWorld> world;
    std::unique_ptr<Simulation> simulation;
};

TEST_F(WinSaving, BOnAFreshStartTakesNoTimeAndWritesNoRecord) {
    ASSERT_EQ(world->referee.state, GameState::Start);
    const GameEvents shown = step({GLFW_KEY_B});
    EXPECT_TRUE(has(shown, GameEventKind::WinScreenShown));
    EXPECT_FALSE(has(shown, GameEventKind::RaceFinished));
    EXPECT_EQ(world->referee.state, GameState::Won);
    for (int i = 0; i < 10; ++i) step();

    EXPECT_FALSE(courses->record()) << "B raced nothing";
    EXPECT_FALSE(exists(CourseSet::recordsName));
    EXPECT_DOUBLE_EQ(world->controls->race().bestTime, 31000.0);
    EXPECT_DOUBLE_EQ(fileBest(), 31000.0) << "B saves the track with its best time as it was";
    // The older file's best time is what the start screen shows, with no medal to it.
    const std::vector<std::string> lines = courses->startLines(world->controls->race().bestTime);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Best 00:31:00");
}

TEST_F(WinSaving, NoRingIsTakenOnTheStartScreen) {
    btTransform pose;
    pose.setIdentity();
    const glm::vec3 ring(world->drawn.rings[0]->modelMatrix[3]);
    pose.setOrigin(btVector3(ring.x, ring.y, ring.z));
    world->physics.marbleBody->setWorldTransform(pose);
    world->physics.marbleBody->getMotionState()->setWorldTransform(pose);
    world->physics.marbleBody->setGravity(btVector3(0, 0, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(has(step(), GameEventKind::RingTaken)) << "step " << i;
    }
    EXPECT_TRUE(world->referee.collectedRings.empty());
    EXPECT_LT(glm::distance(glm::vec3(world->marble.modelMatrix[3]), ring), 1.0f) << "the marble sat in the ring";
}

TEST_F(WinSaving, AFinishWithANewBestIsSavedOnce) {
    step({GLFW_KEY_ENTER});
    ASSERT_EQ(world->referee.state, GameState::Playing);
    step();
    // Every ring taken: the next step ends the race.
    world->referee.collectedRings = {0, 1};
    const GameEvents finished = step();
    ASSERT_TRUE(has(finished, GameEventKind::RaceFinished));
    ASSERT_EQ(world->referee.state, GameState::Won);
    const double raced = world->referee.resultTime;
    EXPECT_DOUBLE_EQ(fileBest(), raced);
    ASSERT_TRUE(courses->record());
    EXPECT_EQ(courses->record()->bestMs, static_cast<std::uint32_t>(raced));

    // Gone from the disk, the file stays gone while the win screen shows: nothing saves again.
    std::remove(at("1.track").c_str());
    std::remove(at(CourseSet::recordsName).c_str());
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FALSE(exists("1.track"));
    EXPECT_FALSE(exists(CourseSet::recordsName));
}

}  // namespace
}  // namespace pelk

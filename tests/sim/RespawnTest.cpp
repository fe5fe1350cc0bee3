// Backspace in a race: the marble at rest at the last ring it took (or the start), the
// clock running on; after a fall the display names the key.
#include "game/AutopilotRace.h"
#include "game/Respawn.h"
#include "tests/sim/SimFixtures.h"
#include "track/Course.h"
#include "track/Ring.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelk {
namespace {

using test::shippedCourse;

// Drives like the autopilot, and holds Backspace when asked.
class AutopilotWithBackspace : public ActionSource {
public:
    explicit AutopilotWithBackspace(Autopilot& driver) : autopilot(driver) {}
    void poll(ActionState& state) override {
        autopilot.poll(state);
        if (drive == false) state = ActionState{};
        if (backspace) state.set(Action::Respawn);
    }
    Autopilot& autopilot;
    bool drive = true;
    bool backspace = false;
};

class RespawnRace : public ::testing::Test {
protected:
    RespawnRace() : race(shippedCourse()), source(race.autopilot) {
        race.controls.setActionSource(&source);
    }

    GameEvents frame() {
        return race.simulation.step(1.0 / 60.0);
    }
    static bool has(const GameEvents& events, GameEventKind kind) {
        for (const GameEvent& event : events) {
            if (event.kind == kind) return true;
        }
        return false;
    }
    // Holds Backspace for one frame and lets go; what that frame reported.
    GameEvents pressBackspace() {
        for (int i = 0; i < 7; ++i) frame();  // one-shot keys act 100 ms apart
        source.backspace = true;
        GameEvents events = frame();
        source.backspace = false;
        return events;
    }
    float speed() const { return race.physics.marbleBody->getLinearVelocity().length(); }
    glm::vec3 marble() const { return glm::vec3(race.marble.modelMatrix[3]); }

    AutopilotRace race;
    AutopilotWithBackspace source;
};

TEST_F(RespawnRace, BackspacePutsTheMarbleAtRestAtTheLastRingTakenOrTheStart) {
    race.autopilot.pressStart();
    frame();
    ASSERT_EQ(race.referee.state, GameState::Playing);
    for (std::size_t taken : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(std::to_string(taken) + " rings taken");
        source.drive = true;
        for (int i = 0; i < 60 * 60 && race.referee.collectedRings.size() < taken; ++i) frame();
        ASSERT_EQ(race.referee.collectedRings.size(), taken);
        // Roll on a little way past it first, so the marble is away and moving.
        for (int i = 0; i < 20; ++i) frame();
        source.drive = false;
        const glm::vec3 expected = taken == 0 ? glm::vec3(PhysicsWorld::restartX, PhysicsWorld::restartY,
                                                          PhysicsWorld::restartZ)
                                              : glm::vec3(race.rings[static_cast<std::size_t>(
                                                              race.referee.collectedRings.back())]
                                                              ->modelMatrix[3]);
        ASSERT_GT(glm::distance(marble(), expected), 0.5f);
        const double before = race.referee.raceMilliseconds();
        const GameEvents events = pressBackspace();
        EXPECT_TRUE(has(events, GameEventKind::MarblePutBack));
        EXPECT_LT(glm::distance(marble(), expected), 0.1f);
        // At rest, but for the one sub-step of gravity since.
        EXPECT_LT(speed(), 0.2f);
        EXPECT_GT(race.referee.raceMilliseconds(), before) << "the clock runs on";
        EXPECT_EQ(race.referee.state, GameState::Playing);
    }
}

TEST_F(RespawnRace, AFallIsShownUntilBackspaceAndTheKeyActsOnlyInARace) {
    EXPECT_FALSE(has(pressBackspace(), GameEventKind::MarblePutBack)) << "no race to put back into";
    for (int i = 0; i < 7; ++i) frame();
    race.autopilot.pressStart();
    frame();
    ASSERT_EQ(race.referee.state, GameState::Playing);
    source.drive = false;
    // Off the course, beside it and below its lowest piece.
    const float floor = Simulation::fallHeight(race.pieces);
    btTransform pose = race.physics.marbleBody->getWorldTransform();
    pose.setOrigin(btVector3(pose.getOrigin().x() + 200.0f, floor - 0.2f, pose.getOrigin().z()));
    race.physics.marbleBody->setWorldTransform(pose);
    race.physics.marbleBody->getMotionState()->setWorldTransform(pose);
    race.physics.marbleBody->setLinearVelocity(btVector3(0, -1, 0));
    bool fell = false;
    for (int i = 0; i < 30; ++i) fell = has(frame(), GameEventKind::MarbleFell) || fell;
    ASSERT_TRUE(fell) << "floor " << floor << ", marble at " << marble().y;
    EXPECT_TRUE(race.controls.respawning().fallNoticeShown());
    const std::vector<std::string> notice = Respawn::fallNoticeLines();
    bool namesKey = false;
    for (const std::string& line : notice) namesKey = namesKey || line.find("Backspace") != std::string::npos;
    EXPECT_TRUE(namesKey);

    EXPECT_TRUE(has(pressBackspace(), GameEventKind::MarblePutBack));
    EXPECT_FALSE(race.controls.respawning().fallNoticeShown());
    EXPECT_GT(marble().y, floor + 10.0f);
}

}  // namespace
}  // namespace pelk

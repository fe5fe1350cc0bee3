// Backspace in a race: the marble at rest on the piece under the last ring it took (or at
// the start), the clock running on; after a fall the display names the key. Put back at
// any ring of any shipped or generated course and left alone, it stays on the course.
#include "coursegen/CourseGenerator.h"
#include "game/autopilot/AutopilotRace.h"
#include "game/race/Respawn.h"
#include "tests/sim/SimFixtures.h"
#include "track/Course.h"
#include "track/Ring.h"
#include "track/PieceKinds.h"
#include "track/TrackFile.h"
#include "track/Track.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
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
    RespawnRace() : race(shippedCourse(), pelk::testConsole()), source(race.autopilot) {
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
        const glm::vec3 expected = race.controls.respawning().place();
        if (taken == 0) {
            EXPECT_EQ(expected, glm::vec3(PhysicsWorld::restartX, PhysicsWorld::restartY, PhysicsWorld::restartZ));
        } else {
            // On the floor under the ring: the ring hangs half a unit above the centre line,
            // moved off it by at most the floor's half width.
            const glm::vec3 ring(race.drawn.rings[static_cast<std::size_t>(race.referee.collectedRings.back())]->modelMatrix[3]);
            EXPECT_LT(glm::distance(expected, ring), 1.2f);
            EXPECT_LT(expected.y, ring.y);
        }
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
    const float floor = Simulation::fallHeight(race.drawn);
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

// A course to put back on: a shipped file, or a generated one by seed and difficulty.
struct PutBackCourse {
    std::string name;
    Course course;
};

void PrintTo(const PutBackCourse& entry, std::ostream* out) { *out << entry.name; }

std::vector<PutBackCourse> putBackCourses() {
    std::vector<PutBackCourse> courses;
    const std::string folder = std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/";
    std::ifstream list(folder + "courses.list");
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::string file;
        std::istringstream(line) >> file;
        TrackFileData data;
        if (!readTrackFile(folder + file, data)) continue;
        std::string name = file.substr(0, file.find('.'));
        courses.push_back({"shipped" + name, Course::fromTrack(data)});
    }
    const struct {
        std::uint64_t seed;
        int difficulty;
    } generated[] = {{7, 2}, {1234, 5}, {99, 9}};
    for (const auto& g : generated) {
        const std::optional<coursegen::GeneratedCourse> made =
            coursegen::CourseGenerator(g.seed, coursegen::CourseGenerator::defaultPieces, g.difficulty).candidate(0);
        if (!made) continue;
        TrackFileData data;
        parseTrack(made->toTrackText(0.0), data);
        courses.push_back({"seed" + std::to_string(g.seed) + "difficulty" + std::to_string(g.difficulty),
                           Course::fromTrack(data)});
    }
    return courses;
}

// On a piece's floor: within the rails' reach of its centre line, not far above or below it.
bool onTheCourse(const DrawnCourse& course, const glm::vec3& at) {
    for (const auto& object : course.pieces) {
        const auto* piece = dynamic_cast<const scene::Track*>(object.get());
        const std::optional<PieceKind> kind = piece ? pieceKindFromKeyword(piece->getName()) : std::nullopt;
        if (!kind) continue;
        for (int s = 0; s <= 64; ++s) {
            const glm::vec3 floor(piece->modelMatrix * glm::vec4(glm::vec3(pieceCentreLine(*kind, s / 64.0)), 1.0f));
            const float across = std::hypot(at.x - floor.x, at.z - floor.z);
            if (across < 1.3f && at.y > floor.y - 0.3f && at.y < floor.y + 3.0f) return true;
        }
    }
    return false;
}

class PutBackEveryRing : public ::testing::TestWithParam<PutBackCourse> {};

// Put back at every ring in turn and left alone for 5 s, or first pushed forward for half
// a second (forward is where the put-back faces): the marble is still on the course.
TEST_P(PutBackEveryRing, LeftAloneForFiveSecondsTheMarbleIsStillOnTheCourse) {
    const Course& course = GetParam().course;
    ASSERT_FALSE(course.rings.empty());
    std::vector<std::string> rolledOff;
    for (int pushFrames : {0, 30})
    for (std::size_t ring = 0; ring < course.rings.size(); ++ring) {
        AutopilotRace race(course, pelk::testConsole(), RaceDriver::HandsOff);
        test::ScriptedActions forward;
        auto frame = [&race] { race.simulation.step(1.0 / 60.0); };
        race.handsOff.pressStart();
        frame();
        ASSERT_EQ(race.referee.state, GameState::Playing);
        // Taken in the course's order up to this one. The last one ends the race at once,
        // as it does in play: nothing is put back after it.
        race.referee.collectedRings.clear();
        for (std::size_t taken = 0; taken <= ring; ++taken) race.referee.collectedRings.push_back(static_cast<int>(taken));
        if (ring + 1 == course.rings.size()) {
            frame();
            EXPECT_NE(race.referee.state, GameState::Playing);
            continue;
        }
        race.controls.respawning().putBack(true);
        race.controls.setActionSource(&forward);
        for (int i = 0; i < 5 * 60 && race.referee.state == GameState::Playing; ++i) {
            forward.next.clear();
            if (i < pushFrames) forward.next.push_back(Action::SteerForward);
            frame();
        }
        const glm::vec3 at(race.marble.modelMatrix[3]);
        if (!onTheCourse(race.drawn, at)) {
            rolledOff.push_back(std::string(pushFrames ? "pushed, " : "") + "ring " + std::to_string(ring) + " -> (" + std::to_string(at.x) + ", " +
                                std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
        }
    }
    EXPECT_EQ(rolledOff, std::vector<std::string>{}) << course.rings.size() << " rings";
}

INSTANTIATE_TEST_SUITE_P(Courses, PutBackEveryRing, ::testing::ValuesIn(putBackCourses()),
                         [](const ::testing::TestParamInfo<PutBackCourse>& entry) { return entry.param.name; });

}  // namespace
}  // namespace pelk

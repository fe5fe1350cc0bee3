// What one simulation step reports: the race's events from the referee, the
// controller's from its keys, and a fall below the course, each once and in order.
#include "game/autopilot/AutopilotRace.h"
#include "game/race/FallWatch.h"
#include "game/race/GameEvent.h"
#include "tests/sim/SimFixtures.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace pelk {
namespace {

// Turns the events of a simulation step into one line of names, so a test can compare both what
// was reported and in which order. One test lets the autopilot drive a whole race and gathers the
// events of every step. The other race tests build a SteppedRace, hold scripted actions for one
// step at a time and look at what that step returned. Some reach past the keys into the referee,
// the controls or the marble's body to set up a state directly. The last test feeds heights to a
// FallWatch without any race.
const char* nameOf(GameEventKind kind) {
    switch (kind) {
        case GameEventKind::RaceStarted: return "RaceStarted";
        case GameEventKind::RingTaken: return "RingTaken";
        case GameEventKind::RaceFinished: return "RaceFinished";
        case GameEventKind::WinScreenShown: return "WinScreenShown";
        case GameEventKind::BestTimeReset: return "BestTimeReset";
        case GameEventKind::CourseReplaced: return "CourseReplaced";
        case GameEventKind::CourseRequested: return "CourseRequested";
        case GameEventKind::CourseChosen: return "CourseChosen";
        case GameEventKind::EditorEntered: return "EditorEntered";
        case GameEventKind::MarbleFell: return "MarbleFell";
        case GameEventKind::MuteToggled: return "MuteToggled";
        case GameEventKind::TextureFiltersChanged: return "TextureFiltersChanged";
        case GameEventKind::Paused: return "Paused";
        case GameEventKind::Resumed: return "Resumed";
        case GameEventKind::MarblePutBack: return "MarblePutBack";
        case GameEventKind::SaveAsNewRequested: return "SaveAsNewRequested";
        case GameEventKind::ReplayRequested: return "ReplayRequested";
    }
    // Reached only by a value outside the cases above. With no default label, compilers that check
    // switches over enums can point out a kind that has no name here yet.
    return "?";
}

// Joins the names with single spaces and none in front, so two events read "BestTimeReset
// MuteToggled". No events give an empty string, which is how the tests state that a step reported
// nothing.
std::string namesOf(const GameEvents& events) {
    std::string names;
    for (const GameEvent& event : events) names += std::string(names.empty() ? "" : " ") + nameOf(event.kind);
    return names;
}

using test::shippedCourse;
using test::ScriptedActions;

// A private race driven step by step.
class SteppedRace {
public:
    // The controls are handed the address of this object's own keys, so a SteppedRace has to stay
    // where it was built: a copy's controls would still point at the first one's keys.
    explicit SteppedRace(const Course& course) : race(course, pelk::testConsole()) { race.controls.setActionSource(&keys); }

    // One step with these actions held; long enough apart that every one-shot key acts.
    GameEvents press(std::initializer_list<Action> actions) {
        // Replaces the whole set, so an action not named here is released. An empty press is
        // therefore also what lets the next press of the same key count as a new one.
        keys.next.assign(actions);
        return race.simulation.step(0.2);
    }

    AutopilotRace race;
    ScriptedActions keys;

private:
};

TEST(SimulationEvents, TheAutopilotsRaceReportsStartEveryRingAndTheFinishOnce) {
    // The autopilot drives; stepping by hand, every step's events are seen.
    GameEvents seen;
    AutopilotRace again(shippedCourse(), pelk::testConsole());
    again.autopilot.pressStart();
    // The bound is about 180 seconds of race at 60 steps a second. An autopilot that never
    // finishes ends the loop there and fails the count below instead of hanging the test.
    for (long long frame = 1; frame < 60 * 180; ++frame) {
        const GameEvents& events = again.simulation.step(1.0 / 60.0);
        seen.insert(seen.end(), events.begin(), events.end());
        // The state is not judged after the first step, so a race not yet playing by then does not
        // end the loop.
        if (again.referee.state != GameState::Playing && frame > 1) break;
    }

    const std::size_t rings = again.drawn.rings.size();
    // One start, one event for each ring and one finish: 5 rings would make 7 events. This has to
    // be an ASSERT, since the loop below indexes up to seen[rings].
    ASSERT_EQ(seen.size(), rings + 2) << namesOf(seen);
    EXPECT_EQ(seen.front().kind, GameEventKind::RaceStarted);
    double lastTime = -1.0;
    for (std::size_t i = 0; i < rings; ++i) {
        const GameEvent& taken = seen[i + 1];
        ASSERT_EQ(taken.kind, GameEventKind::RingTaken) << namesOf(seen);
        // The ordinal counts rings in the order taken, from 0, while ring is the entry the referee
        // stored at that place.
        EXPECT_EQ(taken.ordinal, static_cast<int>(i));
        EXPECT_EQ(taken.ring, again.referee.collectedRings[i]);
        // Equal times pass, so two rings may be taken at the same moment.
        EXPECT_GE(taken.raceTime, lastTime);
        lastTime = taken.raceTime;
    }
    const GameEvent& finished = seen.back();
    ASSERT_EQ(finished.kind, GameEventKind::RaceFinished);
    EXPECT_TRUE(finished.won);
    EXPECT_TRUE(finished.newBest);
    EXPECT_DOUBLE_EQ(finished.raceTime, again.referee.resultTime);
    EXPECT_GE(finished.raceTime, lastTime);
}

TEST(SimulationEvents, AFinishSlowerThanTheBestIsReportedAsLost) {
    SteppedRace stepped(shippedCourse());
    RaceRules& referee = stepped.race.referee;
    // The race has to be running before the rings are filled in, as the finish is judged by the
    // next step. Rings pushed in by hand report no RingTaken, which leaves RaceFinished alone in
    // that step.
    stepped.press({Action::StartRace});
    // Every ring taken at once, against a best time nobody could beat.
    for (std::size_t i = 0; i < stepped.race.drawn.rings.size(); ++i) referee.collectedRings.push_back(static_cast<int>(i));
    referee.bestTime = 1.0;
    const GameEvents events = stepped.press({});
    ASSERT_EQ(namesOf(events), "RaceFinished");
    EXPECT_FALSE(events[0].won);
    EXPECT_FALSE(events[0].newBest);
    EXPECT_EQ(referee.state, GameState::Lost);
}

struct KeyCase {
    const char* name;
    std::vector<std::vector<Action>> steps;  // the actions held in each step
    const char* reported;                    // what the last step reports
};

TEST(SimulationEvents, TheControllersKeysReportWhatTheyDid) {
    // Only the last step's report is compared; earlier steps set the scene. In "E again", the
    // empty second step releases E so that the third is a new press. The key order case lists
    // mute, reset, filter, editor but expects filter, reset, mute, editor: the order comes from
    // the controller, not from the list.
    const KeyCase cases[] = {
        {"Enter starts a race", {{Action::StartRace}}, "RaceStarted"},
        {"E enters the editor", {{Action::ToggleEditor}}, "EditorEntered"},
        {"E again leaves it and restarts", {{Action::ToggleEditor}, {}, {Action::ToggleEditor}}, "RaceStarted"},
        {"Enter leaves the editor too", {{Action::ToggleEditor}, {}, {Action::StartRace}}, "RaceStarted"},
        {"Enter outside the editor leaves nothing", {{Action::StartRace}, {}, {Action::StartRace}}, "RaceStarted"},
        {"C resets the best time", {{Action::ResetBestTime}}, "BestTimeReset"},
        {"M mutes", {{Action::ToggleMute}}, "MuteToggled"},
        {"K in the editor asks for a course", {{Action::ToggleEditor}, {}, {Action::GenerateCourse}}, "CourseRequested"},
        {"K outside the editor does nothing", {{Action::GenerateCourse}}, ""},
        {"a held key acts once", {{Action::ToggleMute}, {Action::ToggleMute}}, ""},
        {"F4 changes the texture filters", {{Action::ToggleNearestMagnification}}, "TextureFiltersChanged"},
        {"F5 too", {{Action::ToggleNearestMinification}}, "TextureFiltersChanged"},
        {"the switches report in key order",
         {{Action::ToggleEditor}, {}, {Action::ToggleMute, Action::ResetBestTime, Action::ToggleNearestMinification, Action::ToggleEditor}},
         "TextureFiltersChanged BestTimeReset MuteToggled RaceStarted"},
        {"F2 F3 F8 F9 and G report nothing",
         {{Action::ToggleStats, Action::ToggleWireframe, Action::ToggleFrustumCulling, Action::ToggleParticleBlending,
           Action::ToggleGhost}},
         ""},
    };
    for (const KeyCase& c : cases) {
        // A fresh race for each case, so an open editor or a held key does not carry over into the
        // next one.
        SteppedRace stepped(shippedCourse());
        GameEvents last;
        for (const auto& actions : c.steps) {
            stepped.keys.next = actions;
            last = stepped.race.simulation.step(0.2);
        }
        EXPECT_EQ(namesOf(last), c.reported) << c.name;
    }
}

TEST(SimulationEvents, ANewCourseIsReportedByTheNextStep) {
    SteppedRace stepped(shippedCourse());
    Course other;
    other.pieces.push_back({PieceKind::Straight, glm::translate(glm::mat4(1.0f), glm::vec3(0, 50, 0))});
    other.rings.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(0, 51, 2)));
    // The course is replaced at once, as course() shows, but its event waits for the next step and
    // is gone from the one after.
    stepped.race.controls.replaceCourse(other);
    EXPECT_EQ(stepped.race.controls.course(), other);
    EXPECT_EQ(namesOf(stepped.press({})), "CourseReplaced");
    EXPECT_EQ(stepped.race.drawn.pieces.size(), 1u);
    EXPECT_EQ(namesOf(stepped.press({})), "");
}

TEST(SimulationEvents, AFallBelowTheCourseIsReportedOncePerRaceAndNotInTheEditor) {
    SteppedRace stepped(shippedCourse());
    PhysicsWorld& physics = stepped.race.physics;
    auto dropMarble = [&] {
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(200.0f, -4.0f, 200.0f));  // off the course, above the ground plane
        // Bullet keeps a pose in the body and another in its motion state. Both are set, so
        // whichever is read shows the drop.
        physics.marbleBody->setWorldTransform(pose);
        physics.marbleBody->getMotionState()->setWorldTransform(pose);
    };
    stepped.press({Action::StartRace});
    dropMarble();
    EXPECT_EQ(namesOf(stepped.press({})), "MarbleFell");
    EXPECT_EQ(namesOf(stepped.press({})), "") << "a fall is told once";

    // A new race puts the marble back on top: the next fall is told again.
    stepped.press({Action::StartRace});
    // A further fall is told only once the marble has been above the floor again, so this step
    // runs before it is dropped.
    stepped.press({});
    dropMarble();
    EXPECT_EQ(namesOf(stepped.press({})), "MarbleFell");

    // In the editor nothing is raced, so nothing falls.
    stepped.press({Action::ToggleEditor});
    // E is held without a release in between. Whether it acts once or on all three steps, the odd
    // number ends in the editor.
    stepped.press({Action::ToggleEditor});
    stepped.press({Action::ToggleEditor});
    dropMarble();
    EXPECT_EQ(namesOf(stepped.press({})), "");
}

TEST(FallWatch, TellsOnceOnTheWayDownAndAgainAfterARestart) {
    struct Case {
        float height;
        bool fell;
    };
    // The course floor at 48; the ground plane holds a marble at -4.75.
    const Case heights[] = {{65.8f, false}, {50.0f, false}, {48.0f, false}, {47.9f, true}, {10.0f, false},
                            {-4.75f, false}, {-4.75f, false}, {65.8f, false}, {40.0f, true}, {-4.75f, false}};
    // One watch sees all heights in turn, so their order matters. Exactly 48 is no fall, 47.9 is
    // the first, and 10 and -4.75 stay silent because it was told. Back at 65.8 the watch is ready
    // again, so 40 counts as a second fall.
    FallWatch watch(48.0f);
    for (const Case& c : heights) EXPECT_EQ(c.fell, watch.update(c.height)) << "at height " << c.height;
}

}  // namespace
}  // namespace pelk

// P in a race stops the race clock and the world, and the ghost's recording with them;
// P again goes on with the same race. Enter and E keep what they do while paused.
#include "game/autopilot/AutopilotRace.h"
#include "game/race/PauseState.h"
#include "ghost/GhostRecorder.h"
#include "tests/sim/SimFixtures.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace pelk {
namespace {

using test::shippedCourse;
using test::ScriptedActions;

// A race on the shipped course, stepped at 60 Hz on its own clock, the ghost recorder fed
// every frame as the game feeds it.
class PausedRace : public ::testing::Test {
protected:
    PausedRace() : race(shippedCourse(), pelk::testConsole()) { race.controls.setActionSource(&keys); }

    GameEvents frame(std::initializer_list<Action> held = {}) {
        keys.next.assign(held);
        GameEvents events = race.simulation.step(1.0 / 60.0);
        if (race.referee.state == GameState::Playing) {
            recorder.record(static_cast<std::uint32_t>(race.referee.raceMilliseconds()), race.marble.modelMatrix);
        }
        return events;
    }
    // Presses and releases: one-shot keys need 100 ms between presses.
    GameEvents tap(Action action) {
        GameEvents events = frame({action});
        for (int i = 0; i < 7; ++i) {
            const GameEvents more = frame();
            events.insert(events.end(), more.begin(), more.end());
        }
        return events;
    }
    static int count(const GameEvents& events, GameEventKind kind) {
        int n = 0;
        for (const GameEvent& event : events) n += event.kind == kind ? 1 : 0;
        return n;
    }
    glm::vec3 marblePosition() const { return glm::vec3(race.marble.modelMatrix[3]); }

    AutopilotRace race;
    ScriptedActions keys;
    ghost::GhostRecorder recorder;
};

TEST_F(PausedRace, APausedSecondLeavesClockMarbleAndGhostWhereTheyWere) {
    tap(Action::StartRace);
    recorder.start(0, race.drawn.rings.size());
    for (int i = 0; i < 60; ++i) frame();
    const GameEvents paused = tap(Action::TogglePause);
    ASSERT_EQ(count(paused, GameEventKind::Paused), 1);
    ASSERT_TRUE(race.controls.pausing().paused());

    const double raceTime = race.referee.raceMilliseconds();
    const glm::vec3 pose = marblePosition();
    const std::size_t samples = recorder.run().samples.size();
    for (int i = 0; i < 60; ++i) frame({Action::SteerForward});
    EXPECT_DOUBLE_EQ(race.referee.raceMilliseconds(), raceTime);
    EXPECT_EQ(marblePosition(), pose);
    EXPECT_EQ(recorder.run().samples.size(), samples) << "the ghost recorded a paused frame";
    EXPECT_EQ(race.referee.state, GameState::Playing);

    const GameEvents resumed = tap(Action::TogglePause);
    EXPECT_EQ(count(resumed, GameEventKind::Resumed), 1);
    EXPECT_FALSE(race.controls.pausing().paused());
    // The same race goes on from where it stopped: 7 sub-steps after the resuming frame.
    EXPECT_NEAR(race.referee.raceMilliseconds(), raceTime + 7 * 1000.0 / 60.0, 1.0);
    EXPECT_NE(marblePosition(), pose);
    EXPECT_GT(recorder.run().samples.size(), samples);
}

// What the other keys do while paused, and what the pause key does outside a race.
TEST_F(PausedRace, TheOtherKeysKeepWhatTheyDoAndEndThePause) {
    struct Case {
        const char* name;
        Action key;
        GameEventKind reported;
        bool editing;
    };
    for (const Case& test : {Case{"Enter restarts", Action::StartRace, GameEventKind::RaceStarted, false},
                             Case{"B shows the win screen", Action::ShowWinScreen, GameEventKind::WinScreenShown, false},
                             Case{"E enters the editor", Action::ToggleEditor, GameEventKind::EditorEntered, true}}) {
        SCOPED_TRACE(test.name);
        if (race.controls.editor().editMode) tap(Action::ToggleEditor);
        tap(Action::StartRace);
        for (int i = 0; i < 30; ++i) frame();
        ASSERT_EQ(count(tap(Action::TogglePause), GameEventKind::Paused), 1);
        const GameEvents events = tap(test.key);
        EXPECT_EQ(count(events, test.reported), 1);
        EXPECT_EQ(count(events, GameEventKind::Resumed), 1);
        EXPECT_FALSE(race.controls.pausing().paused());
        EXPECT_EQ(race.controls.editor().editMode, test.editing);
    }
    // In the editor there is no race to pause.
    EXPECT_EQ(count(tap(Action::TogglePause), GameEventKind::Paused), 0);
    EXPECT_FALSE(race.controls.pausing().paused());
}

TEST(PauseOverlay, NamesTheKeysThatActWhilePaused) {
    const std::vector<std::string> lines = PauseState::overlayLines();
    const std::vector<std::string> keys = {"P", "Enter", "Escape"};
    for (const std::string& key : keys) {
        bool named = false;
        for (const std::string& line : lines) named = named || line.rfind(key + " ", 0) == 0;
        EXPECT_TRUE(named) << key;
    }
}

}  // namespace
}  // namespace pelk

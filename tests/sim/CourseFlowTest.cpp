// From one course to the next. Every finished run earns its medal and record, whatever the
// track's best time: the track's "besttime" still decides only won or lost. Left and Right
// on the win and lose screens and over a paused race bring in the previous or next course
// and show its start screen. Course 1 as shipped, in a folder of its own, with a course set
// and records as the game has them.
#include "game/Controls.h"
#include "coursegen/DayCourse.h"
#include "game/courses/CourseSet.h"
#include "game/race/RaceRules.h"
#include "tests/sim/EditorWorld.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/TempFolderTest.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelk {
namespace {

// A newcomer's game on the folder: course 1 chosen, no record, stepped by hand with
// scripted actions.
struct NewcomerGame {
    explicit NewcomerGame(const std::string& folder)
        : courses(folder, pelk::testConsole()), world(folder + "/1.track", &courses) {
        world.controls->setActionSource(&keys);
    }

    // Enter, then every ring taken and the race ended raceMs after its start (a time the
    // world's sub-steps can show).
    void finishIn(std::uint32_t raceMs) {
        keys.next = {Action::StartRace};
        world.controls->update(1.0 / 60.0);
        keys.next = {};
        ASSERT_EQ(world.referee.state, GameState::Playing);
        world.referee.collectedRings.clear();
        for (std::size_t i = 0; i < world.drawn.rings.size(); ++i) world.referee.collectedRings.push_back(static_cast<int>(i));
        std::uint32_t subSteps = 0;
        while (RaceRules::subStepMilliseconds(subSteps) < raceMs) ++subSteps;
        ASSERT_EQ(RaceRules::subStepMilliseconds(subSteps), raceMs) << "no sub-step ends there";
        // The race clock reads the start of the last sub-step taken.
        world.referee.stepped(subSteps + 1);
        world.referee.checkRace();
        // The records follow the finish the step reports.
        GameEvents happened;
        world.referee.takeEvents(happened);
        world.controls->follow(happened);
        world.controls->update(1.0 / 60.0);
    }

    CourseSet courses;
    test::EditorWorld world;
    test::ScriptedActions keys;
};

class FirstFinish : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const std::string shipped = std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/";
        std::filesystem::copy_file(shipped + "1.track", at("1.track"));
        // Course 1's line of the shipped list.
        std::ifstream list(shipped + "courses.list");
        std::string line;
        while (std::getline(list, line) && line.rfind("1.track ", 0) != 0) {
        }
        std::ofstream(at("courses.list")) << line << "\n";
    }
};

TEST_F(FirstFinish, ANewcomersFirstFinishEarnsTheMedalItsTimeIsWorthWonOrLost) {
    const struct {
        std::uint32_t raceMs;
        GameState state;
        const char* records;  // the records file after the run
        const char* medalLine;
    } cases[] = {
        {35133, GameState::Lost, "zorvel-records 1\n1.track 35133 bronze\n", "Bronze medal!  Next: Silver 00:29:50"},
        {35400, GameState::Lost, "zorvel-records 1\n1.track 35400 bronze\n", "Bronze medal!  Next: Silver 00:29:50"},
        {30000, GameState::Won, "zorvel-records 1\n1.track 30000 bronze\n", "Bronze medal!  Next: Silver 00:29:50"},
        {29000, GameState::Won, "zorvel-records 1\n1.track 29000 silver\n", "Silver medal!  Next: Gold 00:25:96"},
        // Slower than bronze: the best time is kept, with no medal.
        {35416, GameState::Lost, "zorvel-records 1\n1.track 35416 none\n", "Next: Bronze 00:35:40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.raceMs) + " ms");
        std::filesystem::remove(at(CourseSet::recordsName));
        std::filesystem::copy_file(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track", at("1.track"),
                                   std::filesystem::copy_options::overwrite_existing);
        NewcomerGame game(folder);
        // The shipped course: best time 31000, author 23600, so silver 29500 and bronze 35400.
        ASSERT_EQ(game.world.controls->race().bestTime, 31000.0);
        ASSERT_EQ(game.courses.medals().time(Medal::Bronze), 35400u);
        game.finishIn(c.raceMs);
        EXPECT_EQ(game.world.referee.state, c.state) << "the track's best time decides won or lost";
        EXPECT_EQ(slurp(at(CourseSet::recordsName)), c.records);
        EXPECT_EQ(game.courses.medalLine(true, c.raceMs), c.medalLine);
        // The next game reads it back.
        EXPECT_EQ(CourseSet(folder, pelk::testConsole()).record(), game.courses.record());
    }
}

class CourseFlow : public FirstFinish {
protected:
    void SetUp() override {
        FirstFinish::SetUp();
        std::filesystem::copy_file(at("1.track"), at("2.track"));
        std::filesystem::copy_file(at("1.track"), at("3.track"));
        std::ofstream(at("courses.list"), std::ios::app) << "2.track 20000 Second\n3.track 30000 Third\n";
    }
    // Pressed for one update, released for the next.
    static void press(NewcomerGame& game, Action action) {
        game.keys.next = {action};
        game.world.controls->update(0.2);
        game.keys.next = {};
        game.world.controls->update(0.2);
    }
};

TEST_F(CourseFlow, LeftAndRightAfterARaceOrOverAPauseShowTheOtherCoursesStartScreen) {
    enum class Before { Won, Lost, Paused, Racing, Editing };
    const struct {
        const char* name;
        Before before;
        std::size_t chosen;  // before the key
        Action key;
        std::size_t expected;
        GameState state;
    } cases[] = {
        {"won, Right", Before::Won, 0, Action::NextCourse, 1, GameState::Start},
        {"lost, Left", Before::Lost, 1, Action::PreviousCourse, 0, GameState::Start},
        {"lost on the first, Left goes round", Before::Lost, 0, Action::PreviousCourse, 3, GameState::Start},
        {"paused, Right", Before::Paused, 0, Action::NextCourse, 1, GameState::Start},
        {"the last shipped course won, Right: the course of the day", Before::Won, 2, Action::NextCourse, 3,
         GameState::Start},
        {"racing, Right chooses nothing", Before::Racing, 0, Action::NextCourse, 0, GameState::Playing},
        {"in the editor, Right chooses nothing", Before::Editing, 0, Action::NextCourse, 0, GameState::Playing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewcomerGame game(folder);
        const coursegen::CivilDate day{2027, 1, 5};
        std::filesystem::copy_file(at("1.track"), at(coursegen::DayCourse::fileName),
                                   std::filesystem::copy_options::overwrite_existing);
        game.courses.offerDay(coursegen::DayCourse::fileName, coursegen::DayCourse::name(day), coursegen::DayCourse::recordKey(day));
        game.courses.dayReady(25000);
        ASSERT_EQ(game.courses.size(), 4u);
        ASSERT_TRUE(game.world.controls->chooseCourse(c.chosen));
        press(game, Action::StartRace);
        ASSERT_EQ(game.world.referee.state, GameState::Playing);
        if (c.before == Before::Won) game.world.referee.state = GameState::Won;
        if (c.before == Before::Lost) game.world.referee.state = GameState::Lost;
        if (c.before == Before::Paused) press(game, Action::TogglePause);
        if (c.before == Before::Editing) press(game, Action::ToggleEditor);
        ASSERT_EQ(game.world.controls->pausing().paused(), c.before == Before::Paused);

        press(game, c.key);
        EXPECT_EQ(game.courses.chosenIndex(), c.expected);
        EXPECT_EQ(game.world.controls->race().trackPath, game.courses.trackPath()) << "the chosen course is the one loaded";
        EXPECT_EQ(game.world.referee.state, c.state);
        EXPECT_FALSE(game.world.controls->pausing().paused() && c.state == GameState::Start)
            << "a race left for another course is paused no more";
    }
}

}  // namespace
}  // namespace pelk

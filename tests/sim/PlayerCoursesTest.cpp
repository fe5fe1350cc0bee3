// Left Ctrl + N in the editor: a course the autopilot wins joins the player's own set under
// the next free file name (never over a file), one it cannot win is refused saying why
// and writes nothing; the player's catalogue, broken, is said in one line and counts as empty.
#include "game/courses/CourseSet.h"
#include "game/courses/NewCourseSaver.h"
#include "game/courses/PlayerCourses.h"
#include "tests/sim/EditorWorld.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/TempFolderTest.h"
#include "track/TrackFile.h"
#include "platform/CollectingLog.h"
#include "tests/support/TestConsole.h"

#include <sys/stat.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

using test::shippedCourse;

// Every test starts from a temporary folder with one shipped course, so a set opened there has
// size 1 until something is listed in or saved to the player's catalogue. 1.track is empty: it
// only has to be there, and the tests that race or save take their geometry from shippedCourse().
class PlayerSet : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        put("1.track", "");
        put("courses.list", "1.track 40000 Meadow Run\n");
    }
    // Binary keeps every byte as given, newlines and NULs included, so a later slurp() can be
    // compared exactly. The stream is a temporary and closes at the end of the statement, so the
    // file is complete before the next line reads it.
    void put(const std::string& name, const std::string& text) { std::ofstream(at(name), std::ios::binary) << text; }
    // The saver's line once its worker has raced.
    static std::string lineOf(NewCourseSaver& saver) {
        // Without the wait, poll() could come before the worker's verdict and give "no line".
        saver.wait();
        return saver.poll().value_or("no line");
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order; sorted, two listings can be compared with ==. Only
        // names are compared, not contents.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PlayerSet, AWonCourseIsAddedUnderTheNextFreeFileAndJoinsTheSet) {
    put("p1.track", "someone else's");  // there already, though listed nowhere: never written over
    const Course course = shippedCourse();
    // The same check run directly gives the time the saver must report. This rests on the race
    // being repeatable to the millisecond.
    const CourseCheckJob::Verdict direct = CourseCheckJob::check(course, pelk::testConsole());
    ASSERT_TRUE(direct.won);

    CourseSet courses(folder, pelk::testConsole());
    ASSERT_EQ(courses.size(), 1u);
    NewCourseSaver saver(&courses, pelk::testConsole());
    EXPECT_EQ(saver.start(course), "Saving: the autopilot races the course");
    EXPECT_EQ(lineOf(saver), "Saved as My course 2 (p2.track), author time " +
                                 RaceRules::formatTime(direct.raceMilliseconds));
    EXPECT_EQ(slurp(at("p1.track")), "someone else's");
    TrackFileData saved;
    ASSERT_TRUE(readTrackFile(at("p2.track"), saved));
    EXPECT_EQ(Course::fromTrack(saved).pieces, course.pieces);
    EXPECT_EQ(Course::fromTrack(saved).rings, course.rings);
    // One line per course: file, milliseconds, name. p1.track is in the folder but not in the
    // catalogue, so it takes up a number without getting a line.
    const std::string catalogue = std::string(PlayerCourses::header) + "\np2.track " +
                                  std::to_string(direct.raceMilliseconds) + " My course 2\n";
    EXPECT_EQ(slurp(at(PlayerCourses::fileName)), catalogue);
    EXPECT_EQ(slurp(at("courses.list")), "1.track 40000 Meadow Run\n") << "the shipped catalogue is never written";

    // In the set after the shipped ones, with medals from the autopilot's time; in the next game too.
    ASSERT_EQ(courses.size(), 2u);
    // Indices count from 0 and the printed list from 1: entryAt(1) and choose(1) are the course
    // shown as "> 2".
    EXPECT_EQ(courses.entryAt(1).file, "p2.track");
    // Opened after the save, this set knows the course only from the files; the loop holds it and
    // the set the saver changed to the same answers.
    CourseSet nextGame(folder, pelk::testConsole());
    for (CourseSet* set : {&courses, &nextGame}) {
        ASSERT_EQ(set->size(), 2u);
        set->choose(1);
        EXPECT_EQ(set->trackPath(), at("p2.track"));
        EXPECT_EQ(set->medals().time(Medal::Author), direct.raceMilliseconds);
        const std::vector<std::string> list = set->listLines();
        // The course's line is the last but one. The size is unsigned, so with fewer than two
        // lines size() - 2 would wrap round.
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list[list.size() - 2], "> 2 My course 2  --");
    }
    // The next one takes the next number.
    EXPECT_EQ(saver.finish(course, direct), "Saved as My course 3 (p3.track), author time " +
                                                RaceRules::formatTime(direct.raceMilliseconds));
    // finish() was handed the earlier verdict, so no second race was needed: one shipped course
    // and two saved ones make 3.
    EXPECT_EQ(courses.size(), 3u);
}

TEST_F(PlayerSet, ACourseTheAutopilotCannotWinIsRefusedAndNothingIsWritten) {
    Course course = shippedCourse();
    // rings[3] is written below, so a shorter course has to stop the test here.
    ASSERT_GE(course.rings.size(), 4u);
    // The fourth ring high above the course: the marble takes the first three, never the fourth.
    course.rings[3] = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 500.0f, 0.0f));
    const std::vector<std::string> before = files();
    CourseSet courses(folder, pelk::testConsole());
    NewCourseSaver saver(&courses, pelk::testConsole());
    EXPECT_EQ(saver.start(course), "Saving: the autopilot races the course");
    // Rings are told counting from 1: rings[3] is ring 4.
    EXPECT_EQ(lineOf(saver), "Not saved: the autopilot could not reach ring 4");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(courses.size(), 1u);

    Course ringless = course;
    ringless.rings.clear();
    // This refusal comes from start() itself, so no line is left for poll() to give.
    EXPECT_EQ(saver.start(ringless), "Not saved: the course has no ring");
    EXPECT_FALSE(saver.poll());
    EXPECT_EQ(files(), before);
}

TEST_F(PlayerSet, ListedFilesASaveNeverMakesAreSkippedInALineEach) {
    // All the listed files exist, so a skip can only come from the name: 1.track belongs to the
    // shipped catalogue, day.track has no number, and p01.track has a leading zero where a save
    // writes p1.track.
    put("p1.track", "");
    put("day.track", "");
    put("p01.track", "");
    put(PlayerCourses::fileName, std::string(PlayerCourses::header) +
                                     "\n1.track 20000 Shipped again\nday.track 20000 Today\np01.track 1 Zero\n"
                                     "p1.track 30000 My course 1\n");
    platform::CollectingLog out;
    CourseSet courses(folder, out);
    const std::string said = out.text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
    for (const char* file : {"1.track", "day.track", "p01.track"}) {
        EXPECT_NE(said.find(std::string("Your course ") + file + " skipped"), std::string::npos) << file;
    }
    EXPECT_EQ(courses.size(), 2u) << "the shipped course and p1.track";
}

TEST_F(PlayerSet, ABrokenCatalogueIsSaidInOneLineCountsAsEmptyAndIsKeptAsideByTheNextSave) {
    // The text is a std::string because the binary case begins with a NUL: built without its
    // length of 10 it would end there and be empty.
    const struct {
        const char* name;
        std::string text;  // empty: a folder in its place
    } cases[] = {
        {"no header", "p1.track 30000 My course 1\n"},
        {"binary", std::string("\0\xff\x01zorvel\n", 10)},
    };
    const Course course = shippedCourse();
    // A verdict filled in by hand lets finish() save without racing.
    CourseCheckJob::Verdict won;
    won.won = true;
    won.raceMilliseconds = 30000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the folder as it was: a p2.track left by the case before would push this
        // save on to p3.track.
        std::filesystem::remove_all(at(PlayerCourses::fileName));
        std::filesystem::remove_all(at(std::string(PlayerCourses::fileName) + ".unreadable"));
        std::filesystem::remove(at("p1.track"));
        std::filesystem::remove(at("p2.track"));
        // The file named by the headerless line exists, so the course is missing from the set
        // because of the catalogue, not for want of its file.
        put("p1.track", "");
        put(PlayerCourses::fileName, c.text);
        platform::CollectingLog out;
        CourseSet courses(folder, out);
        const std::string said = out.text();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(courses.size(), 1u) << "treated as empty";
        EXPECT_EQ(slurp(at(PlayerCourses::fileName)), c.text) << "reading changed the file";

        NewCourseSaver saver(&courses, pelk::testConsole());
        // rfind(text, 0) == 0 means "starts with"; the author time after it is left out of the
        // comparison.
        EXPECT_EQ(saver.finish(course, won).rfind("Saved as My course 2 (p2.track)", 0), 0u);
        EXPECT_EQ(slurp(at(PlayerCourses::fileName)),
                  std::string(PlayerCourses::header) + "\np2.track 30000 My course 2\n");
        EXPECT_EQ(slurp(at(std::string(PlayerCourses::fileName) + ".unreadable")), c.text)
            << "the broken catalogue is kept aside";
    }
}

// One bad line drops nothing: it is said naming this file and its own line, kept as it is
// through the next save, and the courses after it stay listed.
TEST_F(PlayerSet, ABrokenLineIsNamedByItsFileAndLineAndKeptThroughTheNextSave) {
    put("p1.track", "");
    put("p3.track", "");
    const std::string broken = "p2.track 0 Zero time";
    const std::string twice = "p1.track 2 B";
    put(PlayerCourses::fileName, std::string(PlayerCourses::header) + "\np1.track 30000 My course 1\n" + broken +
                                     "\n" + twice + "\np3.track 31000 My course 3\n");
    platform::CollectingLog out;
    CourseSet courses(folder, out);
    const std::string said = out.text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("player.list line 3 (" + broken + ") skipped"), std::string::npos) << said;
    EXPECT_NE(said.find("player.list line 4 (" + twice + ") skipped"), std::string::npos) << said;
    EXPECT_EQ(said.find("courses.list"), std::string::npos) << said;
    EXPECT_EQ(courses.size(), 3u) << "the shipped course, p1.track and p3.track";

    CourseCheckJob::Verdict won;
    won.won = true;
    won.raceMilliseconds = 29000;
    NewCourseSaver saver(&courses, pelk::testConsole());
    // p2.track is named by the kept line: the save takes the next free name.
    EXPECT_EQ(saver.finish(shippedCourse(), won).rfind("Saved as My course 4 (p4.track)", 0), 0u);
    EXPECT_EQ(slurp(at(PlayerCourses::fileName)), std::string(PlayerCourses::header) +
                                                      "\np1.track 30000 My course 1\np3.track 31000 My course 3\n"
                                                      "p4.track 29000 My course 4\n" + broken + "\n" + twice + "\n");
    // Only a catalogue unreadable as a whole is put aside; bad lines stay in the file itself.
    EXPECT_FALSE(std::filesystem::exists(at(std::string(PlayerCourses::fileName) + ".unreadable")));
}

// Left Ctrl + N asks for the save; its N restarts nothing (plain N still does).
TEST(SaveAsNewKeys, LeftCtrlNAsksForTheSaveAndIsNoRestart) {
    test::EditorWorld world(test::smallCourse());
    world.press({GLFW_KEY_E});
    // Holds the keys for one update, then lets go with an empty one, so that the next call is a
    // new press. Events are gathered from both the controls and the referee after each update; the
    // pair is (save asked for, race started).
    const auto eventsOf = [&world](const std::set<int>& keys) {
        world.update(200, keys);
        GameEvents events;
        world.controls->takeEvents(events);
        world.referee.takeEvents(events);
        world.update(0, {});
        world.controls->takeEvents(events);
        world.referee.takeEvents(events);
        const auto has = [&events](GameEventKind kind) {
            return std::any_of(events.begin(), events.end(), [kind](const GameEvent& e) { return e.kind == kind; });
        };
        return std::make_pair(has(GameEventKind::SaveAsNewRequested), has(GameEventKind::RaceStarted));
    };
    // Takes away what the set-up and the E press left behind, or a race start from then would be
    // counted against the first pair.
    GameEvents drained;
    world.controls->takeEvents(drained);
    world.referee.takeEvents(drained);
    EXPECT_EQ(eventsOf({GLFW_KEY_LEFT_CONTROL, GLFW_KEY_N}), std::make_pair(true, false));
    EXPECT_EQ(eventsOf({GLFW_KEY_N}), std::make_pair(false, true));
}

}  // namespace
}  // namespace pelk

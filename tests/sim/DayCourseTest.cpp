// The course of the day: one course a UTC date, the same for everyone that day, made on a
// worker; its records are kept under the date, so an earlier day's never counts today.
#include "coursegen/DayCourse.h"
#include "coursegen/DayCourseJob.h"
#include "game/courses/CourseSet.h"
#include "tests/sim/EditorWorld.h"
#include "tests/support/TempFolderTest.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

using coursegen::CivilDate;
using coursegen::DayCourse;
using coursegen::DayCourseJob;
using coursegen::ProvenCourse;

// Every player's course of a day hangs on these: a change of the derivation shows here.
TEST(DayCourse, EachDateHasItsFixedSeed) {
    const struct {
        CivilDate date;
        std::int64_t days;
        std::uint64_t seed;
    } cases[] = {
        {{1970, 1, 1}, 0, 0xe220a8397b1dcdafull},
        {{2000, 2, 29}, 11016, 0x55395e807eb8c24eull},
        {{2026, 12, 13}, 20800, 0x4b170391ac0637dbull},
        {{2026, 12, 14}, 20801, 0x49ea1a5711f8d670ull},
        {{2027, 1, 1}, 20819, 0x3d4441733bca07aeull},
        {{2100, 3, 1}, 47541, 0xb25543e3a59d4664ull},
    };
    for (const auto& c : cases) {
        const std::string date = DayCourse::isoText(c.date);
        EXPECT_EQ(DayCourse::daysSinceEpoch(c.date), c.days) << date;
        EXPECT_EQ(DayCourse::fromDays(c.days), c.date) << date;
        EXPECT_EQ(DayCourse::seedOf(c.date), c.seed) << date;
    }
    EXPECT_EQ(DayCourse::recordKey({2026, 12, 14}), "day-2026-12-14");
    EXPECT_EQ(DayCourse::name({2026, 12, 14}), "Course of the day 2026-12-14");
    // Every day of two centuries round the epoch and back, one apart.
    for (std::int64_t day = -36525; day <= 47541; ++day) {
        const CivilDate date = DayCourse::fromDays(day);
        ASSERT_EQ(DayCourse::daysSinceEpoch(date), day) << DayCourse::isoText(date);
    }
    const std::int64_t today = DayCourse::daysSinceEpoch(DayCourse::today());
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(today), static_cast<double>(now / 86400), 1.0) << "today is the UTC date";
}

std::string bytesOf(const ProvenCourse& proven) { return proven.course.toTrackText(proven.bestTime); }

class DayCourseFolder : public test::TempFolderTest {};

// The same date gives the same bytes (on the worker as in a direct search), the next date
// others; the job hands its course out once, and its file keeps the player's best time
// while it holds the day's course.
TEST_F(DayCourseFolder, TheSameDateGivesTheSameCourseTheJobHandsItOutOnceAndItsFileIsKept) {
    const CivilDate today{2026, 12, 14}, tomorrow{2026, 12, 15};
    const std::optional<ProvenCourse> direct = DayCourse::make(today, coursegen::playerNeededProver(pelk::testConsole()));
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->course.seed, DayCourse::seedOf(today));
    EXPECT_EQ(direct->course.pieces.size(), static_cast<std::size_t>(DayCourse::pieces));

    DayCourseJob job(pelk::testConsole());
    ASSERT_TRUE(job.start(today));
    EXPECT_FALSE(job.start(tomorrow)) << "a second start while one runs is refused";
    job.wait();
    const std::optional<DayCourseJob::Outcome> outcome = job.take();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->date, today);
    ASSERT_TRUE(outcome->course.has_value());
    EXPECT_EQ(bytesOf(*outcome->course), bytesOf(*direct));
    EXPECT_DOUBLE_EQ(outcome->course->raceTime, direct->raceTime);
    EXPECT_FALSE(job.take().has_value()) << "the course is handed out once";

    const std::optional<ProvenCourse> next = DayCourse::make(tomorrow, coursegen::playerNeededProver(pelk::testConsole()));
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(bytesOf(*next), bytesOf(*direct));

    // Written once; the player's best time in it stays while the day lasts; the next day's replaces it.
    const std::string path = at(DayCourse::fileName);
    std::string why;
    ASSERT_TRUE(DayCourse::store(path, *direct, why)) << why;
    EXPECT_EQ(slurp(path), bytesOf(*direct));
    const std::string raced = bytesOf(*direct) + "besttime 12345\n";
    std::ofstream(path, std::ios::binary) << raced;
    ASSERT_TRUE(DayCourse::store(path, *outcome->course, why)) << why;
    EXPECT_EQ(slurp(path), raced);
    ASSERT_TRUE(DayCourse::store(path, *next, why)) << why;
    EXPECT_EQ(slurp(path), bytesOf(*next));
}

TEST_F(DayCourseFolder, AnEarlierDaysRecordNeverShowsTodayAndNothingIsRecordedWhileItIsMade) {
    std::ofstream(at("1.track")) << "";
    std::ofstream(at("courses.list")) << "1.track 40000 Meadow Run\n";
    std::ofstream(at(DayCourse::fileName)) << "";
    const std::string yesterday = "zorvel-records 1\nday-2026-12-13 21000 gold\n";
    std::ofstream(at("records")) << yesterday;
    const CivilDate today{2026, 12, 14};

    CourseSet courses(folder, pelk::testConsole());
    courses.offerDay(DayCourse::fileName, DayCourse::name(today), DayCourse::recordKey(today));
    ASSERT_EQ(courses.size(), 2u);
    courses.step(1);
    ASSERT_EQ(courses.chosenIndex(), courses.dayIndex());
    EXPECT_FALSE(courses.chosenReady());
    EXPECT_EQ(courses.startLines()[0], CourseSet::dayBeingMade);
    EXPECT_EQ(courses.listLines().back(), std::string("> 2 ") + CourseSet::dayBeingMade);
    EXPECT_FALSE(courses.recordFinish(15000.0)) << "no record for a course still being made";
    EXPECT_EQ(slurp(at("records")), yesterday);

    courses.dayReady(20000);
    EXPECT_TRUE(courses.chosenReady());
    EXPECT_EQ(courses.trackPath(), at(DayCourse::fileName));
    EXPECT_FALSE(courses.record()) << "yesterday's record is not today's";
    EXPECT_EQ(courses.startLines(),
              (std::vector<std::string>{"Course of the day 2026-12-14", "2 / 2", "No record yet",
                                        "A 00:20:00  G 00:22:00", "S 00:25:00  B 00:30:00"}));
    const std::vector<std::string> list = courses.listLines();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[list.size() - 2], "> 2 Course of the day 2026-12-14  --");
    EXPECT_EQ(list.back(), "    A 00:20:00 G 00:22:00 S 00:25:00 B 00:30:00");
    // Medals from the autopilot's time, as for a shipped course: 20000 x 1.25 is silver.
    ASSERT_TRUE(courses.recordFinish(25000.0));
    EXPECT_EQ(courses.record(), (CourseRecord{25000, Medal::Silver}));
    EXPECT_EQ(slurp(at("records")), "zorvel-records 1\nday-2026-12-13 21000 gold\nday-2026-12-14 25000 silver\n");

    // A game of the day before still sees its own.
    CourseSet before(folder, pelk::testConsole());
    const CivilDate earlier{2026, 12, 13};
    before.offerDay(DayCourse::fileName, DayCourse::name(earlier), DayCourse::recordKey(earlier));
    before.dayReady(20000);
    before.choose(before.dayIndex());
    EXPECT_EQ(before.record(), (CourseRecord{21000, Medal::Gold}));
}

// A course of the day that cannot be stored (a folder in its place, a FIFO where the old
// temporary went) leaves what is there, and the screens say so instead of "being made".
TEST_F(DayCourseFolder, ACourseThatCannotBeStoredSaysSoOnTheStartScreen) {
    const std::optional<ProvenCourse> proven =
        DayCourse::make({2026, 12, 14}, coursegen::playerNeededProver(pelk::testConsole()));
    ASSERT_TRUE(proven.has_value());
    ASSERT_EQ(mkfifo(at("day.track.new").c_str(), 0600), 0);
    std::string why;
    ASSERT_TRUE(DayCourse::store(at(DayCourse::fileName), *proven, why)) << "a FIFO beside it is no obstacle: " << why;
    std::filesystem::remove(at(DayCourse::fileName));
    ASSERT_EQ(mkdir(at(DayCourse::fileName).c_str(), 0700), 0);
    EXPECT_FALSE(DayCourse::store(at(DayCourse::fileName), *proven, why));
    EXPECT_EQ(why, "it is a folder, not a regular file: left as it is");
    EXPECT_TRUE(std::filesystem::is_directory(at(DayCourse::fileName)));

    std::ofstream(at("1.track")) << "";
    std::ofstream(at("courses.list")) << "1.track 40000 Meadow Run\n";
    // The start screen's narrow column takes the words over several lines.
    const struct {
        std::string failure;
        std::string listed;
        std::vector<std::string> start;
    } cases[] = {
        {"", CourseSet::dayBeingMade, {CourseSet::dayBeingMade, "2 / 2", "Enter races it once it is made"}},
        {std::string(CourseSet::dayNotSaved) + why,
         "Course of the day: could not be saved - " + why,
         {"Course of the day:", "2 / 2", "could not be saved - it", "is a folder, not a", "regular file: left as",
          "it is"}},
        {CourseSet::dayNotMade, "Course of the day: could not be made", {"Course of the day:", "2 / 2", "could not be made"}},
    };
    for (const auto& c : cases) {
        CourseSet courses(folder, pelk::testConsole());
        courses.offerDay(DayCourse::fileName, DayCourse::name({2026, 12, 14}), "day-2026-12-14");
        if (!c.failure.empty()) courses.dayFailed(c.failure);
        courses.choose(courses.dayIndex());
        EXPECT_FALSE(courses.chosenReady());
        EXPECT_EQ(courses.startLines(), c.start);
        EXPECT_EQ(courses.listLines().back(), "> 2 " + c.listed);
    }
}

// Chosen while it is being made, the course of the day is not raced: Enter and N leave the
// start screen and the loaded course as they are; once made, choosing it brings it in.
TEST_F(DayCourseFolder, EnterWaitsOnACourseOfTheDayStillBeingMade) {
    const std::string shipped = slurp(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track");
    ASSERT_FALSE(shipped.empty());
    std::ofstream(at("1.track"), std::ios::binary) << shipped;
    std::ofstream(at("courses.list")) << "1.track 23600 First Descent\n";
    std::ofstream(at(DayCourse::fileName), std::ios::binary) << test::smallCourse().text();
    CourseSet courses(folder, pelk::testConsole());
    const CivilDate today{2026, 12, 14};
    courses.offerDay(DayCourse::fileName, DayCourse::name(today), DayCourse::recordKey(today));
    TrackFileData file;
    ASSERT_TRUE(readTrackFile(at("1.track"), file));
    const Course first = Course::fromTrack(file);

    test::EditorWorld world(first, &courses);
    world.press({GLFW_KEY_RIGHT});
    ASSERT_EQ(courses.chosenIndex(), courses.dayIndex());
    for (int key : {GLFW_KEY_ENTER, GLFW_KEY_N}) {
        world.press({key});
        EXPECT_EQ(world.referee.state, GameState::Start) << key;
    }
    EXPECT_EQ(world.controls->course().pieces, first.pieces) << "the loaded course stays";

    courses.dayReady(20000);
    ASSERT_TRUE(world.controls->chooseCourse(courses.dayIndex()));
    EXPECT_EQ(world.controls->course().pieces, test::smallCourse().pieces);
    world.press({GLFW_KEY_ENTER});
    EXPECT_EQ(world.referee.state, GameState::Playing);
}

}  // namespace
}  // namespace pelk

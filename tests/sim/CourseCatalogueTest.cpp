// The set of courses and its medals: the catalogue's lines, what a broken line or a
// missing catalogue leaves, and which race times earn which medal.
#include "game/autopilot/AutopilotRace.h"
#include "game/input/KeyHelp.h"
#include "game/courses/Medals.h"
#include "tests/support/TempFolderTest.h"
#include "track/Course.h"
#include "track/CourseCatalogue.h"
#include "track/TrackFile.h"
#include "platform/CollectingLog.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

// Checks course list parsing and loading, medal thresholds and key help layout against worked
// numbers. Parsing runs on text held in memory. Loading runs on temporary folders, where a test
// puts its files in place before it calls load and then reads both the courses and the log, and on
// the staged tracks. One test also races the first staged course with the autopilot, tying its
// author time to the physics. The medal and key help tests touch no files.
std::string shippedTracks() { return std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks"; }

TEST(CourseCatalogue, EachBrokenLineIsSaidOnceAndSkippedTheRestIsKeptInOrder) {
    const struct {
        const char* line;
        bool kept;
    } cases[] = {
        {"2.track 41234 Hairpin Valley", true},
        {"3.track 1 A", true},
        {"4.track 3600000 Slow  But   Sure", true},  // words one space apart
        {"# 5.track 1000 commented out", true},     // a comment: neither kept nor broken
        {"   ", true},
        {"6.track 3600001 Too Long", false},
        {"6.track 0 Zero", false},
        {"6.track -5 Negative", false},
        {"6.track 41.5 Fraction", false},
        {"6.track 4e4 Exponent", false},
        {"6.track 41234", false},                   // no name
        {"6.track", false},
        {"../6.track 1000 Outside", false},
        {"sub/6.track 1000 Folder", false},
        {".track 1000 No stem", false},
        {".6.track 1000 Hidden", false},
        {"6.trk 1000 Other kind", false},
        {"2.track 5000 Listed twice", false},
    };
    // kept means that the line raises no problem, not that it yields a course: the comment and the
    // blank line count as kept too. The five kept rows therefore give three courses, and the line
    // added after the loop gives the fourth.
    std::string text;
    int broken = 0;
    for (const auto& c : cases) {
        text += std::string(c.line) + "\n";
        broken += c.kept ? 0 : 1;
    }
    // With no newline after it, this line ends only at the end of the text. Its carriage return
    // must not become part of the name.
    text += "7.track 9000 Last Without Newline\r";  // a CRLF file's last line
    std::vector<std::string> problems;
    const CourseCatalogue catalogue = CourseCatalogue::parse(text, problems);

    // The second 2.track line adds no course and leaves the first one's 41234 and name in place.
    ASSERT_EQ(catalogue.courses.size(), 4u);
    EXPECT_EQ(catalogue.courses[0].file, "2.track");
    EXPECT_EQ(catalogue.courses[0].authorMs, 41234u);
    EXPECT_EQ(catalogue.courses[0].name, "Hairpin Valley");
    EXPECT_EQ(catalogue.courses[1].authorMs, 1u);
    EXPECT_EQ(catalogue.courses[2].name, "Slow But Sure");
    EXPECT_EQ(catalogue.courses[3].file, "7.track");
    EXPECT_EQ(catalogue.courses[3].name, "Last Without Newline");
    // An assertion that stops the test, because front and back below need a list that is not
    // empty. The table has 13 broken rows, so 13 problems are due.
    ASSERT_EQ(problems.size(), static_cast<std::size_t>(broken));
    for (const std::string& problem : problems) {
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        EXPECT_NE(problem.find("skipped"), std::string::npos) << problem;
    }
    // Lines are counted from 1, and those that give no course count as well: three courses, a
    // comment and a blank line put the first broken line at 6.
    EXPECT_NE(problems.front().find("line 6"), std::string::npos) << problems.front();
    EXPECT_NE(problems.back().find("listed twice"), std::string::npos) << problems.back();
}

class CatalogueFolder : public test::TempFolderTest {
protected:
    // The stream is a temporary, so the file is written out and closed when the statement ends,
    // before a test calls load. Binary mode keeps line ends as given.
    void put(const std::string& name, const std::string& text) { std::ofstream(at(name), std::ios::binary) << text; }
};

TEST_F(CatalogueFolder, WithoutACatalogueOnlyTheFirstCourseIsRaced) {
    put("1.track", "");
    platform::CollectingLog out;
    const CourseCatalogue catalogue = CourseCatalogue::load(folder, out);
    ASSERT_EQ(catalogue.courses.size(), 1u);
    EXPECT_EQ(catalogue.courses[0].file, "1.track");
    EXPECT_EQ(catalogue.courses[0].name, "First Descent");
    EXPECT_EQ(catalogue.courses[0].authorMs, CourseCatalogue::firstAuthorMs);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(CourseCatalogue::ghostPathIn(folder, catalogue.courses[0]), folder + "/1.ghost");
}

TEST_F(CatalogueFolder, AListedCourseWithoutItsFileIsSaidAndSkippedAndTheFirstCourseIsAlwaysThere) {
    put("1.track", "");
    // An empty file is enough here: a listed course stays if its file is present, whatever the
    // file holds.
    put("3.track", "");
    // 1.track is left out of the list on purpose, yet must come out at index 0, ahead of the
    // listed courses.
    put("courses.list", "2.track 1000 Gone\n3.track 2000 Here\n");
    platform::CollectingLog out;
    const CourseCatalogue catalogue = CourseCatalogue::load(folder, out);
    ASSERT_EQ(catalogue.courses.size(), 2u);
    EXPECT_EQ(catalogue.courses[0].file, "1.track");
    EXPECT_EQ(catalogue.courses[1].file, "3.track");
    EXPECT_EQ(catalogue.indexOf("3.track"), 1);
    EXPECT_EQ(catalogue.indexOf("2.track"), -1);
    const std::string said = out.text();
    EXPECT_NE(said.find("2.track skipped"), std::string::npos) << said;
    // One newline in the log means one message: the missing 2.track is reported, while adding the
    // unlisted first course is not.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A missing first course is the track loader's to report, in its own words: the list says nothing.
TEST_F(CatalogueFolder, AListedFirstCourseWithoutItsFileStaysSilently) {
    put("2.track", "");
    put("courses.list", "1.track 23600 First Descent\n2.track 1000 Second\n");
    platform::CollectingLog out;
    const CourseCatalogue catalogue = CourseCatalogue::load(folder, out);
    ASSERT_EQ(catalogue.courses.size(), 2u);
    EXPECT_EQ(catalogue.courses[0].file, "1.track");
    EXPECT_EQ(catalogue.courses[0].name, "First Descent");
    EXPECT_EQ(out.text(), "");
}

TEST(CourseCatalogue, TheShippedSetReadsWithoutProblemsAndStartsWithTheFirstCourse) {
    platform::CollectingLog out;
    const CourseCatalogue catalogue = CourseCatalogue::load(shippedTracks(), out);
    EXPECT_EQ(out.text(), "");
    ASSERT_GE(catalogue.courses.size(), 1u);
    EXPECT_EQ(catalogue.indexOf("1.track"), 0);
    EXPECT_EQ(catalogue.courses[0].name, "First Descent");
}

// The author time is the autopilot's own: a course the autopilot races differently now
// (physics or autopilot changed) needs its time measured again.
TEST(CourseCatalogue, TheFirstCoursesAuthorTimeIsTheAutopilotsTime) {
    TrackFileData file;
    ASSERT_TRUE(readTrackFile(shippedTracks() + "/1.track", file));
    AutopilotRace race(Course::fromTrack(file), pelk::testConsole());
    const AutopilotResult result = race.run();
    // The time below counts as an author time only if the autopilot won the race, so any other end
    // stops the test here.
    ASSERT_EQ(result.state, GameState::Won);
    EXPECT_EQ(result.raceMilliseconds, CourseCatalogue::firstAuthorMs);
    platform::CollectingLog out;
    const CourseCatalogue catalogue = CourseCatalogue::load(shippedTracks(), out);
    // Closes the chain: the autopilot's time equals the constant, and the staged list must give
    // the same number. A new measurement has to change both.
    EXPECT_EQ(catalogue.courses[0].authorMs, CourseCatalogue::firstAuthorMs);
}

// Inclusive: a race of exactly a medal's time earns it; one ms more does not.
TEST(Medals, ThresholdsAreInclusiveAndMeasuredFromTheAuthorTime) {
    // Gold is 1.1 times the author time, silver 1.25 times and bronze 1.5 times, so 40000 gives
    // round thresholds.
    const Medals medals(40000);
    EXPECT_EQ(medals.time(Medal::Author), 40000u);
    EXPECT_EQ(medals.time(Medal::Gold), 44000u);
    EXPECT_EQ(medals.time(Medal::Silver), 50000u);
    EXPECT_EQ(medals.time(Medal::Bronze), 60000u);
    const struct {
        double raceMs;
        Medal earned;
    } cases[] = {
        {0.0, Medal::Author},       {39999.0, Medal::Author},  {40000.0, Medal::Author},
        {40000.9, Medal::Author},   {40001.0, Medal::Gold},    {44000.0, Medal::Gold},
        {44001.0, Medal::Silver},   {50000.0, Medal::Silver},  {50001.0, Medal::Bronze},
        {60000.0, Medal::Bronze},   {60000.5, Medal::Bronze},  {60001.0, Medal::None},
        {10000000.0, Medal::None},  {-1.0, Medal::None},
    };
    // Race times lose their fraction before they are compared: 40000.9 counts as 40000 and still
    // earns Author, while 40001.0 drops to Gold. A negative time earns nothing, although it lies
    // below every threshold.
    for (const auto& c : cases) EXPECT_EQ(medals.earned(c.raceMs), c.earned) << c.raceMs;
}

TEST(Medals, OddAuthorTimesRoundTheirThresholdsDown) {
    const Medals medals(19683);
    EXPECT_EQ(medals.time(Medal::Gold), 21651u);    // 21651.3
    EXPECT_EQ(medals.time(Medal::Silver), 24603u);  // 24603.75
    EXPECT_EQ(medals.time(Medal::Bronze), 29524u);  // 29524.5
    // Both sides are whole milliseconds: silver's 24603.75 becomes 24603, and so does a race of
    // 24603.99, which earns it. At 24604.0 the race is over.
    EXPECT_EQ(medals.earned(24603.99), Medal::Silver);
    EXPECT_EQ(medals.earned(24604.0), Medal::Bronze);
    // The longest author time keeps its thresholds in range.
    EXPECT_EQ(Medals(CourseCatalogue::longestAuthorMs).time(Medal::Bronze), 5400000u);
}

TEST(Medals, NamesReadBackAndTheNextMedalIsTheNextBetterOne) {
    for (Medal medal : {Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold, Medal::Author}) {
        EXPECT_EQ(Medals::fromName(Medals::name(medal)), medal);
    }
    // An unknown name gives an empty result, distinct from Medal::None, which has a name of its
    // own and reads back. Case matters, so "Gold" is refused.
    EXPECT_FALSE(Medals::fromName("platinum"));
    EXPECT_FALSE(Medals::fromName("Gold"));
    EXPECT_EQ(Medals::next(Medal::None), Medal::Bronze);
    EXPECT_EQ(Medals::next(Medal::Gold), Medal::Author);
    // None here says that nothing better is left, whereas as an argument it stands for having no
    // medal yet.
    EXPECT_EQ(Medals::next(Medal::Author), Medal::None);
}

// The screens are 800 x 600 at a character per text size: H's lines at size 16 from x 20,
// down from y 570 a line of 20 apart; the start screen's hint at size 16 from x 430.
TEST(KeyHelp, EveryLineFitsTheScreenAndTheHintNamesTheKeys) {
    const std::vector<std::string>& lines = KeyHelp::lines();
    // The last line sits 20 * (count - 1) below 570, so 29 lines end at y 10 and a 30th would fall
    // to -10.
    EXPECT_GE(570 - 20 * static_cast<int>(lines.size() - 1), 0) << lines.size() << " lines";
    // From x 20 there is room for 48 characters, ending at 788; a 49th would reach 804.
    for (const std::string& line : lines) EXPECT_LE(20 + 16 * static_cast<int>(line.size()), 800) << line;
    std::string hint;
    for (const std::string line : KeyHelp::startHint) {
        // Starting at x 430 leaves 23 characters, ending at 798.
        EXPECT_LE(430 + 16 * static_cast<int>(line.size()), 800) << line;
        // The newline keeps the hint's lines apart, so that a key is not found across the join of
        // two lines.
        hint += line + "\n";
    }
    for (const char* key : {"Left/Right", "L:", "H:"}) EXPECT_NE(hint.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace pelk

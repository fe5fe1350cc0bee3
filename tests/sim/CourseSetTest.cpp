// The shipped courses as the catalogue lists them: each a chained course within the
// generator's lanes, won by the autopilot in the catalogue's author time, and, after
// the hand-built first one, not finished by a marble nobody steers. One autopilot race
// and one hands-off race per course serve every check on it.
#include "coursegen/CourseGenerator.h"
#include "game/autopilot/AutopilotRace.h"
#include "track/Course.h"
#include "track/PieceKinds.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZORVEL_SOURCE_DIR
#error "ZORVEL_SOURCE_DIR must name the source tree"
#endif

namespace pelk {
namespace {

using coursegen::CourseGenerator;

// The shipped files themselves: a test of the full suite may save over the staged
// course. The races stand on the staged meshes, in the working folder.
const std::string tracksFolder = std::string(ZORVEL_SOURCE_DIR) + "/PELK_Zorvel/Tracks/";
// As long as the generator gives a proving race.
constexpr long long raceFrames = 60 * 180;
// The races are deterministic; the slack covers a build whose floating point rounds
// differently (the sanitizer build is optimised otherwise).
constexpr double authorTimeSlackMs = 250.0;

struct CatalogueLine {
    std::string file;
    long long authorMs = -1;
    std::string name;
};

// Test names and messages show the file, not the bytes.
void PrintTo(const CatalogueLine& line, std::ostream* out) { *out << line.file << " (" << line.name << ")"; }

// Every line that is not a comment, as read; a line that does not parse has no file.
std::vector<CatalogueLine> readCatalogue(std::vector<std::string>* problems = nullptr) {
    std::vector<CatalogueLine> lines;
    std::ifstream in(tracksFolder + "courses.list");
    if (!in && problems) problems->push_back("courses.list cannot be read");
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        CatalogueLine line;
        std::string time, word;
        words >> line.file >> time;
        while (words >> word) line.name += (line.name.empty() ? "" : " ") + word;
        const bool digits = !time.empty() && time.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || line.name.empty() || line.file.size() < 7 ||
            line.file.compare(line.file.size() - 6, 6, ".track") != 0) {
            if (problems) problems->push_back("line " + std::to_string(number) + ": \"" + text + "\"");
            continue;
        }
        line.authorMs = std::stoll(time);
        lines.push_back(line);
    }
    return lines;
}

TEST(CourseCatalogue, ListsEveryShippedCourseOnceHandBuiltFirst) {
    std::vector<std::string> problems;
    const std::vector<CatalogueLine> lines = readCatalogue(&problems);
    EXPECT_EQ(std::vector<std::string>{}, problems) << "lines not of the form <file> <ms> <name words>";
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ("1.track", lines.front().file);
    std::set<std::string> files, names;
    for (const CatalogueLine& line : lines) {
        EXPECT_TRUE(files.insert(line.file).second) << line.file << " listed twice";
        EXPECT_TRUE(names.insert(line.name).second) << "two courses called " << line.name;
        EXPECT_GT(line.authorMs, 0) << line.file;
        std::istringstream words(line.name);
        for (std::string word; words >> word;) {
            EXPECT_FALSE(isPieceKeyword(word) || word == "ring" || word == "besttime")
                << line.file << ": a name word a course file would read as a record";
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(tracksFolder)) {
        if (entry.path().extension() != ".track") continue;
        EXPECT_EQ(1u, files.count(entry.path().filename().string())) << entry.path() << " is shipped but not listed";
    }
    // Longer as they go: the set rises from short and gentle to the longest.
    std::size_t lastPieces = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        TrackFileData data;
        ASSERT_TRUE(readTrackFile(tracksFolder + lines[i].file, data)) << lines[i].file;
        const std::size_t pieces = Course::fromTrack(data).pieces.size();
        EXPECT_GT(pieces, lastPieces) << lines[i].file << " is no longer than the course before";
        lastPieces = pieces;
    }
    EXPECT_GE(lastPieces, 40u) << "the last course";
}

class ShippedCourseSet : public ::testing::TestWithParam<CatalogueLine> {};

glm::vec3 place(const glm::mat4& m, const glm::dvec3& local) { return glm::vec3(m * glm::vec4(glm::vec3(local), 1.0f)); }

TEST_P(ShippedCourseSet, ChainedInBoundsWonInItsAuthorTimeAndNotByAMarbleLeftAlone) {
    const CatalogueLine& line = GetParam();
    TrackFileData data;
    TrackReadProblem problem;
    ASSERT_TRUE(readTrackFile(tracksFolder + line.file, data, problem)) << problem.why;
    const Course course = Course::fromTrack(data);
    ASSERT_GE(course.pieces.size(), 2u);
    ASSERT_FALSE(course.rings.empty());
    EXPECT_EQ(course.pieces.size() + course.rings.size(), data.records.size()) << "a record of an unknown kind";

    // Chained: each piece's entry on the one before's exit, facing the way it leaves.
    for (std::size_t i = 1; i < course.pieces.size(); ++i) {
        const PieceKindInfo& exit = pieceKindInfo(course.pieces[i - 1].kind);
        const glm::mat4 expected = glm::rotate(
            glm::translate(course.pieces[i - 1].placement, glm::vec3(exit.exitX, exit.exitY, exit.exitZ)),
            glm::radians(90.0f * exit.exitQuarterTurns), glm::vec3(0.0f, 1.0f, 0.0f));
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                ASSERT_NEAR(expected[c][r], course.pieces[i].placement[c][r], 1e-3f)
                    << "piece " << i << " is not on the exit of piece " << i - 1;
            }
        }
    }
    // Within the lanes the game's courses keep to, above the ground.
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        for (int s = 0; s <= 8; ++s) {
            const glm::vec3 p = place(course.pieces[i].placement, pieceCentreLine(course.pieces[i].kind, s / 8.0));
            ASSERT_LE(std::abs(p.x), CourseGenerator::maxAbsX + 1e-3) << "piece " << i;
            ASSERT_LE(std::abs(p.z), CourseGenerator::maxAbsZ + 1e-3) << "piece " << i;
            ASSERT_GE(p.y, CourseGenerator::minFloorY - 1e-3) << "piece " << i;
        }
    }

    AutopilotRace race(course, pelk::testConsole());
    const AutopilotResult won = race.run(raceFrames);
    ASSERT_EQ(GameState::Won, won.state) << "the autopilot took " << won.collectedRings.size() << " of "
                                         << course.rings.size() << " rings (grounded " << won.grounded
                                         << ", stalled " << won.stalled << ")";
    EXPECT_NEAR(static_cast<double>(line.authorMs), static_cast<double>(won.raceMilliseconds), authorTimeSlackMs)
        << "the catalogue's author time is not the autopilot's";
    EXPECT_GT(data.bestTime, static_cast<double>(won.raceMilliseconds)) << "the course's par cannot be beaten";

    if (line.file == "1.track") return;  // the hand-built course is raced as it is
    AutopilotRace alone(course, pelk::testConsole(), RaceDriver::HandsOff);
    const AutopilotResult unsteered = alone.run(raceFrames);
    EXPECT_NE(GameState::Won, unsteered.state) << "a marble nobody steers took all " << course.rings.size()
                                               << " rings in " << unsteered.raceMilliseconds << " ms";
    EXPECT_LT(unsteered.collectedRings.size(), course.rings.size());
}

std::string testName(const ::testing::TestParamInfo<CatalogueLine>& info) {
    std::string name = "course" + std::to_string(info.index) + "_";
    for (char c : info.param.file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedCourseSet, ::testing::ValuesIn(readCatalogue()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedCourseSet);

}  // namespace
}  // namespace pelk

// K in the editor: the course is generated and proven on a worker while the game goes
// on, and replaces the old one when it is proven.
#include "app/CourseGenerationJob.h"

#include "tests/support/GameNames.h"
#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "game/Controls.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/HeldRaces.h"
#include "tests/support/StagedGame.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace pelk {
namespace {

// A generated course as the game loads it.
Course loaded(const coursegen::GeneratedCourse& course, double bestTime) {
    TrackFileData file;
    parseTrack(course.toTrackText(bestTime), file);
    return Course::fromTrack(file);
}

TEST(CourseGenerationJob, ProvesTheSameCourseAsTheSearchAndRefusesASecondStartMeanwhile) {
    const std::uint64_t seed = 7;
    const int pieces = coursegen::CourseGenerator::minPieces;
    const auto expected =
        coursegen::findProvenCourse(coursegen::CourseGenerator(seed, pieces), coursegen::defaultCandidateLimit,
                                    coursegen::autopilotProver(pelk::testConsole()));
    ASSERT_TRUE(expected.has_value());
    const Course expectedCourse = loaded(expected->course, expected->bestTime);

    CourseGenerationJob job(pelk::testConsole());
    ASSERT_TRUE(job.start(seed, pieces));
    EXPECT_FALSE(job.start(seed + 1, pieces)) << "a second request while one runs is ignored";
    job.wait();
    const auto outcome = job.take();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->seed, seed);
    ASSERT_TRUE(outcome->proven);
    EXPECT_DOUBLE_EQ(outcome->raceTime, expected->raceTime);
    EXPECT_EQ(outcome->course, expectedCourse);
    EXPECT_EQ(outcome->course.pieces.size(), static_cast<std::size_t>(pieces));
    EXPECT_FALSE(job.take().has_value()) << "an outcome is taken once";
    EXPECT_TRUE(job.start(seed, pieces)) << "a finished job takes the next request";
}

// Leaving while a candidate is raced abandons it at the frame it was left at, and the
// candidates after it are not raced to their end.
TEST(CourseGenerationJob, LeavingMidRaceStopsTheProof) {
    test::HeldRaces races(1);
    {
        CourseGenerationJob job([&](const std::atomic<bool>& stop) -> coursegen::CourseProver {
            return [&races, flag = &stop](const coursegen::GeneratedCourse& candidate) -> std::optional<double> {
                const AutopilotResult result = races.race(loaded(candidate, 0.0), *flag);
                if (result.state != GameState::Won) return std::nullopt;
                return static_cast<double>(result.raceMilliseconds);
            };
        });
        ASSERT_TRUE(job.start(7, coursegen::CourseGenerator::minPieces));
        races.waitUntilHeld(0);
    }  // the game ends
    const std::vector<long long> frames = races.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), test::HeldRaces::heldFrame) << "the race ended at the frame it was left at";
    for (const long long raced : frames) EXPECT_LE(raced, test::HeldRaces::heldFrame) << "a later candidate raced on";
}

class GenerateInGameTest : public test::SharedGameTest {};

TEST_F(GenerateInGameTest, KKeepsTheGameRunningAndReplacesTheCourseWhenProven) {
    const std::size_t piecesBefore = controls->drawn().pieces.size();
    game->input.held = {GLFW_KEY_E};
    game->update(0.2);
    game->input.held.clear();
    game->update(0.2);
    ASSERT_TRUE(controls->editor().editMode);

    test::CoutCapture out;
    game->input.held = {GLFW_KEY_K};
    game->update(0.2);
    game->input.held.clear();
    // The frames go on while the course is proven; the old course stays until then.
    int framesWhileProving = 0;
    for (int i = 0; i < 6000 && out.text().find("Generated course, seed ") == std::string::npos; ++i) {
        game->update(1.0 / 60.0);
        ++framesWhileProving;
        if (out.text().empty()) {
            EXPECT_EQ(controls->drawn().pieces.size(), piecesBefore);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(out.text().find("Generated course, seed "), std::string::npos) << out.text();
    EXPECT_GT(framesWhileProving, 1) << "the frame that asked did not wait for the course";
    EXPECT_EQ(controls->drawn().pieces.size(), static_cast<std::size_t>(coursegen::CourseGenerator::defaultPieces));
    EXPECT_TRUE(controls->editor().editMode) << "the editor stays open on the new course";
}

}  // namespace
}  // namespace pelk

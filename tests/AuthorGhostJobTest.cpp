// The author's ghost: the autopilot's race of a course, recorded on a worker, replays
// that race pose for pose and is shown only on the course it was recorded on.
#include "app/AuthorGhostJob.h"

#include "game/autopilot/AutopilotRace.h"
#include "ghost/Ghost.h"
#include "tests/support/HeldRaces.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>
#include <string>

namespace pelk {
namespace {

constexpr std::uint64_t kDigest = 0x5eed1234abcdULL;

Course shippedCourse() {
    TrackFileData file;
    EXPECT_TRUE(readTrackFile(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track", file));
    return Course::fromTrack(file);
}

std::optional<ghost::GhostRun> waitFor(AuthorGhostJob& job) {
    job.wait();
    return job.take();
}

TEST(AuthorGhost, ReplaysTheAutopilotsRacePoseForPose) {
    const Course course = shippedCourse();
    const std::optional<ghost::GhostRun> run = AuthorGhostJob::record(course, kDigest, pelk::testConsole());
    ASSERT_TRUE(run.has_value()) << "the autopilot wins the shipped course";
    EXPECT_EQ(run->courseDigest, kDigest);
    EXPECT_TRUE(run->problem().empty()) << run->problem();

    // The same race again (the simulation is deterministic): at every frame of it the
    // ghost stands where the marble stands.
    AutopilotRace race(course, pelk::testConsole());
    int compared = 0;
    float worst = 0.0f;
    std::vector<std::uint32_t> ringTimes(course.rings.size(), ghost::GhostRun::kNoTime);
    std::size_t seen = 0;
    const AutopilotResult result = race.run(60 * 180, [&](const AutopilotRace& r) {
        const auto t = static_cast<std::uint32_t>(r.referee.raceMilliseconds());
        for (; seen < r.referee.collectedRings.size(); ++seen) {
            ringTimes[static_cast<std::size_t>(r.referee.collectedRings[seen])] = t;
        }
        if (r.referee.state != GameState::Playing || t == 0) return;
        glm::mat4 pose(1.0f);
        ASSERT_TRUE(run->modelMatrix(t, pose));
        worst = std::max(worst, glm::distance(glm::vec3(pose[3]), glm::vec3(r.marble.modelMatrix[3])));
        ++compared;
    });
    ASSERT_EQ(result.state, GameState::Won);
    EXPECT_GT(compared, 60) << "a race of at least a second";
    EXPECT_LT(worst, 1e-3f) << "the ghost left the autopilot's line";
    EXPECT_EQ(run->finishTime, result.raceMilliseconds);
    EXPECT_EQ(run->ringTimes, ringTimes) << "each ring at the time the autopilot took it";
    glm::mat4 end(1.0f);
    ASSERT_TRUE(run->modelMatrix(run->finishTime, end));
    EXPECT_LT(glm::distance(glm::vec3(end[3]), glm::vec3(race.marble.modelMatrix[3])), 1e-3f) << "ends at the finish";
}

TEST(AuthorGhost, NoRunFromARaceNotWonOrStopped) {
    Course unwinnable = shippedCourse();
    // A ring high above the course: no marble reaches it.
    glm::mat4 sky(1.0f);
    sky[3] = glm::vec4(0.0f, 500.0f, 0.0f, 1.0f);
    unwinnable.rings.push_back(sky);
    EXPECT_FALSE(AuthorGhostJob::record(unwinnable, kDigest, pelk::testConsole()).has_value());

    const std::atomic<bool> stop{true};
    EXPECT_FALSE(AuthorGhostJob::record(shippedCourse(), kDigest, pelk::testConsole(), &stop).has_value());
}

TEST(AuthorGhost, JobHandsOutTheRecordedRunOncePerRequest) {
    const Course course = shippedCourse();
    AuthorGhostJob job(pelk::testConsole());
    EXPECT_EQ(job.requested(), 0u);
    job.start(course, kDigest);
    EXPECT_EQ(job.requested(), kDigest);
    const std::optional<ghost::GhostRun> run = waitFor(job);
    ASSERT_TRUE(run.has_value());
    const std::optional<ghost::GhostRun> direct = AuthorGhostJob::record(course, kDigest, pelk::testConsole());
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(run->finishTime, direct->finishTime);
    EXPECT_EQ(run->samples.size(), direct->samples.size());
    EXPECT_FALSE(job.take().has_value()) << "taken once";
    // The same course again: no second race, the same run again for a new ghost.
    job.start(course, kDigest);
    const std::optional<ghost::GhostRun> again = job.take();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->finishTime, run->finishTime);
    // Another course: raced anew, its own run handed out, not the old one.
    job.start(course, kDigest + 1);
    EXPECT_EQ(job.requested(), kDigest + 1);
    const std::optional<ghost::GhostRun> other = waitFor(job);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->courseDigest, kDigest + 1);
}

// Another course asked mid-race abandons the race running, and so does leaving: each
// race ends at the frame it was left at, far short of the won race.
TEST(AuthorGhost, AnotherCourseOrLeavingMidRaceStopsTheRace) {
    const Course course = shippedCourse();
    const AutopilotResult won = AutopilotRace(course, pelk::testConsole()).run();
    ASSERT_EQ(won.state, GameState::Won);
    ASSERT_GT(won.frames, 2 * test::HeldRaces::heldFrame);

    test::HeldRaces races(2);
    auto job = std::make_unique<AuthorGhostJob>(
        [&](const Course& raced, std::uint64_t, const std::atomic<bool>* stop) -> std::optional<ghost::GhostRun> {
            races.race(raced, *stop);
            return std::nullopt;
        });
    job->start(course, kDigest);
    races.waitUntilHeld(0);
    job->start(course, kDigest + 1);  // the editor changed the course
    races.waitUntilHeld(1);
    job.reset();  // the game ends mid-race
    EXPECT_EQ(races.frames(), (std::vector<long long>{test::HeldRaces::heldFrame, test::HeldRaces::heldFrame}))
        << "each race ended at the frame it was left at";
}

TEST(AuthorGhost, ShownOnlyOnTheCourseItWasRecordedOn) {
    const std::optional<ghost::GhostRun> run = AuthorGhostJob::record(shippedCourse(), kDigest, pelk::testConsole());
    ASSERT_TRUE(run.has_value());
    ghost::Ghost ghost(pelk::testConsole(), "/nonexistent/zorvel-author-test.ghost");
    ghost.load(kDigest);
    glm::mat4 pose(1.0f);
    EXPECT_FALSE(ghost.authorModelMatrix(100, pose)) << "none before it is handed over";
    ghost.setAuthorRun(*run);
    EXPECT_TRUE(ghost.hasAuthorRun());
    EXPECT_TRUE(ghost.authorModelMatrix(100, pose));
    EXPECT_FALSE(ghost.hasGhost()) << "the author's run is not the player's best";
    ghost.startRace(kDigest + 1, 3);  // the editor changed the course
    EXPECT_FALSE(ghost.authorModelMatrix(100, pose));
    ghost.startRace(kDigest, 3);
    EXPECT_TRUE(ghost.authorModelMatrix(100, pose));
    ghost::GhostRun broken = *run;
    broken.samples.clear();
    ghost.setAuthorRun(broken);
    EXPECT_FALSE(ghost.hasAuthorRun()) << "a run unfit to replay is refused";
}

}  // namespace
}  // namespace pelk

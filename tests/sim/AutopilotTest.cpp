// The shipped course can be won: the autopilot (a driver that sees only what a player
// sees) races it with the steering actions through the real controller, physics and
// race rules, stepped by the game's own simulation step on a simulated clock. No GL,
// no window: the race runs on the simulation layers alone.
#include "game/autopilot/AutopilotRace.h"
#include "track/Course.h"
#include "track/Ring.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

TrackFileData shippedCourse() {
    TrackFileData course;
    EXPECT_TRUE(readTrackFile(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track", course));
    return course;
}

TEST(AutopilotTest, TheShippedCourseCanBeWon) {
    const TrackFileData course = shippedCourse();
    AutopilotRace race(Course::fromTrack(course), pelk::testConsole());
    ASSERT_FALSE(race.drawn.rings.empty()) << "the shipped course has no rings";
    const std::size_t ringCount = race.drawn.rings.size();
    std::vector<float> closest(ringCount, std::numeric_limits<float>::max());
    std::vector<long long> collectedAt(ringCount, -1);
    long long frames = 0;

    const AutopilotResult result = race.run(60 * 180, [&](const AutopilotRace& r) {
        ++frames;
        const glm::vec3 now(r.marble.modelMatrix[3]);
        for (std::size_t i = 0; i < ringCount; ++i) {
            closest[i] = std::min(closest[i], glm::distance(now, glm::vec3(r.drawn.rings[i]->modelMatrix[3])));
            if (collectedAt[i] < 0 && r.referee.isCollected(static_cast<int>(i))) collectedAt[i] = frames;
        }
    });

    std::ostringstream report;
    report << "frames " << result.frames << ", top speed " << result.topSpeed << "\n";
    for (std::size_t i = 0; i < ringCount; ++i) {
        const glm::vec3 r(race.drawn.rings[i]->modelMatrix[3]);
        report << "ring " << i << " at (" << r.x << ", " << r.y << ", " << r.z << "): closest " << closest[i]
               << (collectedAt[i] >= 0 ? ", collected in frame " + std::to_string(collectedAt[i]) : ", missed") << "\n";
    }
    std::printf("%s", report.str().c_str());

    EXPECT_FALSE(result.grounded) << "the marble reached the ground plane\n" << report.str();
    EXPECT_FALSE(result.stalled) << report.str();
    ASSERT_EQ(result.state, GameState::Won) << report.str();
    std::vector<int> inOrder(ringCount);
    for (std::size_t i = 0; i < ringCount; ++i) inOrder[i] = static_cast<int>(i);
    EXPECT_EQ(result.collectedRings, inOrder) << "rings are taken in course order";
    EXPECT_DOUBLE_EQ(race.referee.bestTime, static_cast<double>(result.raceMilliseconds));
    EXPECT_LT(static_cast<double>(result.raceMilliseconds), course.bestTime) << "the autopilot beats the par";
    std::printf("autopilot race time %s (%u ms simulated, %lld frames)\n",
                RaceRules::formatTime(result.raceMilliseconds).c_str(), result.raceMilliseconds, result.frames);
}

// The same course and the same actions give the same race, frame for frame.
TEST(AutopilotTest, RacesAreDeterministic) {
    const TrackFileData course = shippedCourse();
    std::vector<glm::vec3> first;
    std::vector<glm::vec3> second;
    for (std::vector<glm::vec3>* path : {&first, &second}) {
        AutopilotRace race(Course::fromTrack(course), pelk::testConsole());
        race.run(60 * 10, [path](const AutopilotRace& r) { path->push_back(glm::vec3(r.marble.modelMatrix[3])); });
    }
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

// A private race leaves the game's own course and clock alone.
TEST(AutopilotTest, APrivateRaceTouchesNoProcessWideState) {
    const TrackFileData course = shippedCourse();
    AutopilotRace race(Course::fromTrack(course), pelk::testConsole());
    race.run(60);
    EXPECT_FALSE(race.drawn.pieces.empty());
    EXPECT_EQ(&race.controls.drawn(), &race.drawn);
}

}  // namespace
}  // namespace pelk

// The race clock counts what the world raced, in sub-steps of 1/60 s: a slow machine races
// the same race in coarser frames, a frame too long to simulate is not counted against the
// player, and nothing but the steps moves it.
#include "game/autopilot/AutopilotRace.h"
#include "game/Simulation.h"
#include "tests/sim/SimFixtures.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pelk {
namespace {

using test::shippedCourse;

AutopilotResult raceAt(int framesPerSecond) {
    AutopilotRace race(shippedCourse(), pelk::testConsole());
    race.framesPerSecond = framesPerSecond;
    return race.run(static_cast<long long>(framesPerSecond) * 180);
}

// Frame rates whose frames hold whole sub-steps: the world and the driver run the very
// same sub-steps, so only the frames the clock is read in differ.
TEST(RaceClock, TheAutopilotRacesTheSameTimeAtFourFramesASecondAsAtSixty) {
    const AutopilotResult smooth = raceAt(60);
    ASSERT_EQ(smooth.state, GameState::Won);
    for (int framesPerSecond : {4, 10, 20, 30}) {
        SCOPED_TRACE(std::to_string(framesPerSecond) + " frames a second");
        const AutopilotResult coarse = raceAt(framesPerSecond);
        ASSERT_EQ(coarse.state, GameState::Won) << "grounded " << coarse.grounded << ", stalled " << coarse.stalled
                                                << ", rings " << coarse.collectedRings.size() << ", frames " << coarse.frames << ", at 60: " << smooth.collectedRings.size() << " rings, " << smooth.raceMilliseconds << " ms";
        const double ratio = static_cast<double>(coarse.raceMilliseconds) / smooth.raceMilliseconds;
        EXPECT_NEAR(ratio, 1.0, 0.02) << coarse.raceMilliseconds << " ms against " << smooth.raceMilliseconds
                                      << " ms at 60";
    }
}

// A frame longer than the world simulates: the clock counts only the simulated part.
TEST(RaceClock, AFrameLongerThanAQuarterSecondCountsOnlyAQuarterSecond) {
    AutopilotRace race(shippedCourse(), pelk::testConsole());
    race.autopilot.pressStart();
    race.simulation.step(1.0 / 60.0);
    ASSERT_EQ(race.referee.state, GameState::Playing);
    const double before = race.referee.raceMilliseconds();

    struct Case {
        std::uint32_t frameMs;
        double counted;
    };
    for (const Case& frame : {Case{100, 100.0}, Case{250, 250.0}, Case{1000, 250.0}, Case{3000, 250.0}}) {
        const double start = race.referee.raceMilliseconds();
        race.simulation.step(frame.frameMs / 1000.0);
        EXPECT_NEAR(race.referee.raceMilliseconds() - start, frame.counted, 1.0) << frame.frameMs << " ms frame";
    }
    EXPECT_NEAR(race.referee.raceMilliseconds() - before, 850.0, 4.0);
}

// Nothing reads a wall clock: steps alone advance the race, its clock and the marble, and
// the controller's own clock counts the frame times it was handed.
TEST(RaceClock, StepsAloneAdvanceTheRaceAndEveryClock) {
    AutopilotRace race(shippedCourse(), pelk::testConsole());
    race.autopilot.pressStart();
    race.simulation.step(1.0 / 60.0);
    ASSERT_EQ(race.referee.state, GameState::Playing);
    const glm::vec3 start(race.marble.modelMatrix[3]);
    const std::uint32_t controllerStart = race.controls.ticks();
    for (int i = 0; i < 120; ++i) race.simulation.step(1.0 / 60.0);
    // 121 sub-steps since the start; the last began 120 in: exactly 2 s.
    EXPECT_DOUBLE_EQ(race.referee.raceMilliseconds(), 2000.0);
    EXPECT_GT(glm::distance(glm::vec3(race.marble.modelMatrix[3]), start), 1.0f);
    EXPECT_EQ(race.controls.ticks() - controllerStart, 2000u);
}

struct Stamps {
    std::vector<double> rings;  // each RingTaken's time, in order
    double finish = -1.0;
    long long finishFrame = -1;
    long long lastRingFrame = -1;
};

// The autopilot's race at a steady frame rate, every event's time noted.
Stamps stampsAt(int framesPerSecond) {
    AutopilotRace race(shippedCourse(), pelk::testConsole());
    race.autopilot.pressStart();
    Stamps stamps;
    for (long long frame = 0; frame < 180LL * framesPerSecond && stamps.finish < 0.0; ++frame) {
        for (const GameEvent& event : race.simulation.step(1.0 / framesPerSecond)) {
            if (event.kind == GameEventKind::RingTaken) {
                stamps.rings.push_back(event.raceTime);
                stamps.lastRingFrame = frame;
            }
            if (event.kind == GameEventKind::RaceFinished) {
                stamps.finish = event.raceTime;
                stamps.finishFrame = frame;
            }
        }
    }
    return stamps;
}

// A ring is stamped with the start of the sub-step it was touched in, whatever the frame
// rate; the race ends on the sub-step after the last ring, also inside one long frame.
// At 60 frames a second a sub-step is a frame: the times are the frame counts a 60 Hz
// millisecond counter would show.
TEST(RaceClock, RingAndFinishTimesAreTheSubStepsAtEveryFrameRate) {
    const Stamps smooth = stampsAt(60);
    ASSERT_FALSE(smooth.rings.empty());
    ASSERT_GE(smooth.finish, 0.0) << "the autopilot finishes at 60 frames a second";
    for (double time : smooth.rings) {
        const double subSteps = std::round(time * 60.0 / 1000.0);
        EXPECT_DOUBLE_EQ(time, RaceRules::subStepMilliseconds(static_cast<std::uint32_t>(subSteps))) << time;
    }
    const auto lastRingSubSteps = static_cast<std::uint32_t>(std::round(smooth.rings.back() * 60.0 / 1000.0));
    EXPECT_DOUBLE_EQ(smooth.finish, RaceRules::subStepMilliseconds(lastRingSubSteps + 1)) << "one sub-step after";
    EXPECT_EQ(smooth.finishFrame, smooth.lastRingFrame + 1) << "at 60 Hz the end is the next frame's";

    struct Case {
        int framesPerSecond;
        int subStepsPerFrame;
    };
    for (const Case& c : {Case{4, 15}, Case{15, 4}, Case{30, 2}}) {
        SCOPED_TRACE(std::to_string(c.framesPerSecond) + " frames a second");
        const Stamps coarse = stampsAt(c.framesPerSecond);
        EXPECT_EQ(coarse.rings, smooth.rings);
        EXPECT_DOUBLE_EQ(coarse.finish, smooth.finish);
        // The frame the end falls in is the one holding the sub-step after the last ring.
        EXPECT_EQ(coarse.finishFrame, (smooth.finishFrame) / c.subStepsPerFrame);
    }
}

}  // namespace
}  // namespace pelk

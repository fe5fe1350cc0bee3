// The race clock counts what the world raced: a slow machine races the same race in
// coarser frames, and a frame too long to simulate is not counted against the player.
#include "game/AutopilotRace.h"
#include "game/Simulation.h"
#include "platform/Clock.h"
#include "tests/sim/SimFixtures.h"
#include "track/Course.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pelk {
namespace {

using test::shippedCourse;

AutopilotResult raceAt(int framesPerSecond) {
    AutopilotRace race(shippedCourse());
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
    AutopilotRace race(shippedCourse());
    const test::ClockInUse clockInUse(&race.clock);
    race.autopilot.pressStart();
    race.clock.advanceMilliseconds(16);
    race.simulation.step(1.0 / 60.0);
    ASSERT_EQ(race.referee.state, GameState::Playing);
    const double before = race.referee.raceMilliseconds();

    struct Case {
        std::uint32_t frameMs;
        double counted;
    };
    for (const Case& frame : {Case{100, 100.0}, Case{250, 250.0}, Case{1000, 250.0}, Case{3000, 250.0}}) {
        const double start = race.referee.raceMilliseconds();
        race.clock.advanceMilliseconds(frame.frameMs);
        race.simulation.step(frame.frameMs / 1000.0);
        EXPECT_NEAR(race.referee.raceMilliseconds() - start, frame.counted, 1.0) << frame.frameMs << " ms frame";
    }
    EXPECT_NEAR(race.referee.raceMilliseconds() - before, 850.0, 4.0);
}

}  // namespace
}  // namespace pelk

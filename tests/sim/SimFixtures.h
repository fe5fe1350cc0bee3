#pragma once
// What the race tests share: the first shipped course as the game loads it, a source of
// actions the test sets step by step, and the race's clock as the game's while it lives.
#include "game/Action.h"
#include "platform/Clock.h"
#include "track/Course.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk::test {

inline Course shippedCourse() {
    TrackFileData file;
    EXPECT_TRUE(readTrackFile(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track", file));
    return Course::fromTrack(file);
}

// Holds exactly the actions it is given for the next poll.
class ScriptedActions : public ActionSource {
public:
    void poll(ActionState& state) override {
        state = ActionState{};
        for (Action action : next) state.set(action);
    }
    std::vector<Action> next;
};

// The game reads its clocks through one process-wide source: this one is the given clock's
// for the guard's life, and the one before it again after, even when an assertion ends the
// test early (a source left pointing at a destroyed race's clock would break the next test).
class ClockInUse {
public:
    explicit ClockInUse(platform::ClockSource* clock) : previous(platform::clockSource()) {
        platform::setClockSource(clock);
    }
    ~ClockInUse() { platform::setClockSource(previous); }
    ClockInUse(const ClockInUse&) = delete;
    ClockInUse& operator=(const ClockInUse&) = delete;

private:
    platform::ClockSource* previous;
};

}  // namespace pelk::test

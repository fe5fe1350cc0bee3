#pragma once
// What the race tests share: the first shipped course as the game loads it, a source of
// actions the test sets step by step.
#include "game/input/Action.h"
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

}  // namespace pelk::test

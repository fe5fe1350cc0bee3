#pragma once
// A player for recorded races: the autopilot's steering read once a frame, as a player's
// devices are (they do not change between the sub-steps of a frame), and keys of its own;
// and frames as a busy machine gives them.
#include "game/input/Action.h"
#include "game/autopilot/Autopilot.h"

#include <set>

namespace pelk::test {

class PlayerHands : public ActionSource {
public:
    explicit PlayerHands(Autopilot& pilot) : autopilot(pilot) {}
    void poll(ActionState& state) override {
        state = ActionState{};
        if (steering) autopilot.poll(state);
        for (Action action : keys) state.set(action);
    }
    Autopilot& autopilot;
    bool steering = false;
    std::set<Action> keys;
};

// Uneven frame times, some holding several sub-steps, none a whole one.
inline double unevenFrame(int frame) {
    static const double pattern[] = {1.0 / 60.0, 0.0123, 0.031, 1.0 / 60.0, 0.02, 0.007, 0.045};
    return pattern[frame % 7];
}

}  // namespace pelk::test

#pragma once
// A recorded run's actions, one step a poll: what was held, the camera's angles and the
// options it was raced with. Past the last step nothing is held.
#include "game/input/Action.h"
#include "replay/ReplayRun.h"

#include <cstddef>

namespace pelk {
class Controls;
}  // namespace pelk

namespace pelk::replay {

class ReplayActions : public ActionSource {
public:
    // Neither is owned; both outlive this source.
    ReplayActions(const ReplayRun& run, Controls& controls);

    void poll(ActionState& state) override;

    // The step the next poll gives.
    std::size_t position() const { return next; }
    bool done() const { return next >= run.steps.size(); }

private:
    const ReplayRun& run;
    Controls& controls;
    std::size_t next = 0;
};

}  // namespace pelk::replay

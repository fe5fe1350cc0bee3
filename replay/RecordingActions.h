#pragma once
// The player's actions on their way to the controller, noted as a replay step: what was
// held, which presses began, the camera's angles once the look has turned it and the
// options in force. The look is applied here, so the step carries the angles the
// controller goes on from and no mouse speed is needed to replay it.
#include "game/Action.h"
#include "replay/ReplayRun.h"

namespace pelk {
class Controls;
}  // namespace pelk

namespace pelk::replay {

class RecordingActions : public ActionSource {
public:
    // inner: the actions as they come (not owned); controls: whose camera the look turns
    // and whose options are noted (not owned).
    RecordingActions(ActionSource* inner, Controls& controls);

    void poll(ActionState& state) override;
    // A source that steers between sub-steps (the autopilot) keeps doing so; a replay
    // holds a frame's steering for the whole frame, so only races of one sub-step a
    // frame (60 frames a second) replay exactly with such a source.
    void steerBetweenFrames(ActionState& state) override { source->steerBetweenFrames(state); }

    // The step polled last, given its dt.
    ReplayStep step(double dt) const;
    void setInner(ActionSource* inner) { source = inner; }

private:
    ActionSource* source;
    Controls& controls;
    ReplayStep last;
    std::uint64_t previousHeld = 0;
};

}  // namespace pelk::replay

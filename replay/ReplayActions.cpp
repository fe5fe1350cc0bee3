#include "replay/ReplayActions.h"

#include "game/Controls.h"

namespace pelk::replay {

ReplayActions::ReplayActions(const ReplayRun& recorded, Controls& controller) : run(recorded), controls(controller) {}

void ReplayActions::poll(ActionState& state) {
    if (done()) {
        state = ActionState{};
        return;
    }
    const ReplayStep& step = run.steps[next++];
    state = step.actions();
    // The look already turned the camera to these angles: nothing is left to turn.
    ChaseCamera& camera = controls.camera();
    camera.horizontalAngle = step.yaw;
    camera.verticalAngle = step.pitch;
    controls.autoPuttingBack().on = (step.options & kAutoPutBack) != 0;
    controls.following().on = (step.options & kFollowCamera) != 0;
}

}  // namespace pelk::replay

/*
 * Notes each poll of the wrapped source as it passes through; step then hands out a copy of the
 * latest note with dt filled in.
 */
#include "replay/RecordingActions.h"

#include "game/Controls.h"

namespace pelk::replay {

RecordingActions::RecordingActions(ActionSource* inner, Controls& controller) : source(inner), controls(controller) {}

void RecordingActions::poll(ActionState& state) {
    source->poll(state);
    ChaseCamera& camera = controls.chaseCamera();
    camera.turn(state);
    // The camera has already turned by these; left set, they could turn it again.
    state.lookX = 0.0;
    state.lookY = 0.0;
    last.held = actionBits(state.held);
    // Held bits 011 after 001 give pressed 010.
    last.pressed = last.held & ~previousHeld;
    previousHeld = last.held;
    last.yaw = camera.horizontalAngle;
    last.pitch = camera.verticalAngle;
    last.options = (controls.autoPuttingBack().on ? kAutoPutBack : 0u) | (controls.following().on ? kFollowCamera : 0u);
}

ReplayStep RecordingActions::step(double dt) const {
    ReplayStep noted = last;
    noted.dt = dt;
    return noted;
}

}  // namespace pelk::replay

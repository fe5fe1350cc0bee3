#pragma once
#include "game/input/Action.h"

namespace pelk {

class GamepadInput;

// A gamepad as a source of actions. The left stick is W, A, S, D (steering, and flying in
// the editor), the right stick turns the view as the mouse does, A or Start starts the
// race, B restarts it while held, Y toggles the editor, X the ghost, and the right and
// left shoulder buttons fly up and down. Without a gamepad nothing is held.
class GamepadActions : public ActionSource {
public:
    // Below this deflection a stick reads as centred: worn sticks rest off centre (the
    // usual console figure, about a quarter of the travel).
    static constexpr float deadZone = 0.25f;
    // The view's turn at full deflection, in mouse pixels per second: at the mouse's
    // 0.001 radians per pixel, 2 radians (115 degrees) of yaw a second, a half turn
    // round the marble in about a second and a half.
    static constexpr double lookPixelsPerSecond = 2000.0;
    // The longest time one poll turns the view for: after a stall, or while another source
    // stood in, the view does not jump.
    static constexpr double longestLookStep = 0.1;

    explicit GamepadActions(GamepadInput* pad) : input(pad) {}
    void poll(ActionState& state) override;
    void setInput(GamepadInput* replacement);
    // The controller's time passed (seconds): the next poll turns the view for it.
    void elapse(double seconds) {
        if (seconds > 0.0) sincePoll += seconds;
    }

private:
    GamepadInput* input;
    // The time since the last poll with a gamepad (the controller's clock): the turn is the
    // stick's rate times it.
    bool polledBefore = false;
    double sincePoll = 0.0;
};

}  // namespace pelk

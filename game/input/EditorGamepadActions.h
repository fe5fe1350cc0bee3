#pragma once
#include "game/input/Action.h"

namespace pelk {

class GamepadInput;

// The gamepad's actions with the editor's own on top, while editing: d-pad up and down
// select the next piece and ring (U, I); the left and right triggers hold move and turn
// (T, R), and with either pulled the left stick and the shoulder buttons act as keypad
// 4 6 8 5 and 9 7 instead of flying (and pushing the marble); X held is keypad 0, ten times
// as fast, instead of the ghost. Outside the editor the pad's actions pass as they are, so
// a race steers and the start screen chooses as before.
class EditorGamepadActions : public ActionSource {
public:
    // A trigger rests at -1 and reads 1 pulled full: past half way it holds its mode.
    static constexpr float triggerPulled = 0.0f;

    // gamepadActions: the pad's own actions; pad: its buttons and triggers. Neither owned.
    EditorGamepadActions(ActionSource* gamepadActions, GamepadInput* pad) : actions(gamepadActions), input(pad) {}
    void poll(ActionState& state) override;
    void setInput(GamepadInput* replacement) { input = replacement; }
    // Whether the controller is in the editor (set before each poll).
    void setEditing(bool on) { editing = on; }

private:
    ActionSource* actions;
    GamepadInput* input;
    bool editing = false;
};

}  // namespace pelk

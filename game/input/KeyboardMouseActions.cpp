#include "game/input/KeyboardMouseActions.h"

#include "game/input/Input.h"
#include "game/input/KeyTable.h"

#include <GLFW/glfw3.h>

namespace pelk {

void KeyboardMouseActions::poll(ActionState& state) {
    state = ActionState{};
    if (!input) return;
    // The frame's keys: held ones hold their actions, and a press that began in the frame
    // (let go again or not) is the action's press, so a tap between two frames acts.
    const KeyFrame keys = input->keys();
    const auto take = [&](Action action, int key) {
        if (keys.isHeld(key)) state.set(action);
        if (keys.pressed(key)) state.press(action);
    };
    const bool control = keys.down(GLFW_KEY_LEFT_CONTROL);
    for (const KeyUse& line : KeyTable{}) {
        if (line.action == Action::Count || (line.withControl && !control)) continue;
        // The race keys the player moved; the editor's flight keeps W, S, A, D and the arrows.
        const int moved = raceKeys.key(line.action);
        take(line.action, moved != GLFW_KEY_UNKNOWN ? moved : line.key);
        if (line.otherKey != GLFW_KEY_UNKNOWN) take(line.action, line.otherKey);
    }
    // Left Ctrl + Z undoes: its Z is no hold of the scale mode, or a keypad key held with
    // it would scale the piece the undo just put back.
    if (control && keys.down(GLFW_KEY_Z)) state.clear(Action::ScaleSelection);
    // Left Ctrl + N saves the course as a new one: its N is no hold of the restart.
    if (control && keys.down(GLFW_KEY_N)) state.clear(Action::QuickRestart);

    // The cursor's offset from the centre is the turn; then it goes back to the centre.
    double cursorX = 0.0;
    double cursorY = 0.0;
    input->getCursorPos(cursorX, cursorY);
    const int centreX = window.width / 2;
    const int centreY = window.height / 2;
    input->setCursorPos(centreX, centreY);
    state.lookX = centreX - cursorX;
    state.lookY = centreY - cursorY;
}

}  // namespace pelk

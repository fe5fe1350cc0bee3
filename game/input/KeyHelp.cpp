/*
 * Builds the help rows as finished text. Race keys are looked up in the bindings passed in, so
 * their rows follow a key the player moved; the other keys are written out as literals and have to
 * be kept in step with KeyTable by hand.
 */
#include "game/input/KeyHelp.h"

namespace pelk {

std::vector<std::string> KeyHelp::lines(const KeyBindings& keys) {
    // Goes from action to key code to the name shown. It suits only the actions KeyBindings holds:
    // any other gives GLFW_KEY_UNKNOWN and so no name.
    const auto name = [&keys](Action action) { return KeyBindings::keyName(keys.key(action)); };
    // The rows come back in display order. With steering on W, A, S and D the second one reads "W
    // A S D (left stick)  steer".
    return {
        "Enter (pad A/Start)  start, restart",
        name(Action::SteerForward) + " " + name(Action::SteerLeft) + " " + name(Action::SteerBack) + " " +
            name(Action::SteerRight) + " (left stick)  steer",
        "Mouse (right stick)  turn the camera",
        name(Action::QuickRestart) + " (pad B)  quick restart while held",
        "E (pad Y)  track editor on / off",
        name(Action::ToggleGhost) + " (pad X)  show / hide the ghost",
        "F  show / hide the author's ghost",
        name(Action::ToggleMute) + "  mute / unmute   V (pad R3)  follow camera",
        name(Action::TogglePause) + " (pad Back)  pause",
        name(Action::Respawn) + " (d-pad down)  back to the last ring",
        "O  options (start screen, paused race)",
        "Left/Right (d-pad)  choose the course",
        "L  course list   H  these keys",
        "R  watch the best run: P pause, Left/Right speed",
        "B  test: win screen   C  test: reset best",
        "F2 F3 F4 F5 F8 F9  statistics, drawing",
        "Escape  quit",
        "Editor:",
        "W A S D Space LShift  fly   Click  select",
        "0 1 2 3 4  add ring, ramp, straight, curves",
        "J  join a piece at the exit   G  its kind",
        "U / I (d-pad up/down)  select piece / ring",
        "T R Z + keypad  move / rotate / scale",
        "  or arrows PgUp PgDn Home End; pad triggers",
        "keypad 0 or Left Alt held  ten times faster",
        "Delete  remove   Ctrl+Z / Ctrl+Y  undo / redo",
        "X  check   K  generate a new course",
        "Left Ctrl + S  save   .  look at the selection",
        "Left Ctrl + N  save as a new course",
    };
}

}  // namespace pelk

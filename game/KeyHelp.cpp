/*
 * Keeps the key help as fixed text, tied to no binding: a default changed in
 * KeyboardMouseActions.cpp has to be changed here by hand, and a race key the player moved is
 * still listed under its default.
 */
#include "game/KeyHelp.h"

namespace pelk {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& KeyHelp::lines() {
    static const std::vector<std::string> all = {
        "Enter (pad A/Start)  start, restart",
        "W A S D (left stick)  steer / fly",
        "Mouse (right stick)  turn the camera",
        "N (pad B)  quick restart while held",
        "E (pad Y)  track editor on / off",
        "G (pad X)  show / hide the ghost",
        "F  show / hide the author's ghost",
        "M  mute / unmute",
        "O  options (start screen, paused race)",
        "Left/Right (d-pad)  choose the course",
        "L  course list   H  these keys",
        "B  test: win screen   C  test: reset best",
        "F2 F3 F4 F5 F8 F9  statistics, drawing",
        "Escape  quit",
        "Editor:",
        "Space / Left Shift  fly up / down",
        "0 1 2 3 4  add ring, ramp, straight, curves",
        "U / I  select next piece / ring",
        "T R Z + keypad  move / rotate / scale",
        "keypad 0 held  ten times faster",
        "K  generate a new course",
        "Left Ctrl + S  save the track",
        "Left Ctrl + N  save as a new course",
    };
    return all;
}

}  // namespace pelk

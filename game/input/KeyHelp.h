#pragma once
// Every key of the game, one line each, as H shows them on the start screen.
#include "game/input/KeyBindings.h"

#include <string>
#include <vector>

namespace pelk {

class KeyHelp {
public:
    // "<key>  <what it does>", the keyboard's keys with the gamepad's beside them; the race
    // keys as the player bound them.
    static std::vector<std::string> lines(const KeyBindings& keys = KeyBindings{});
    // What the start screen says under the course, to name the keys that choose and list.
    static constexpr const char* startHint[] = {"Left/Right: course", "L: courses  H: keys"};
};

}  // namespace pelk

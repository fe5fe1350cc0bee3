#pragma once
// Every key of the game, one line each, as H shows them on the start screen.
#include <string>
#include <vector>

namespace pelk {

class KeyHelp {
public:
    // "<key>  <what it does>", the keyboard's keys with the gamepad's beside them.
    static const std::vector<std::string>& lines();
    // What the start screen says under the course, to name the keys that choose and list.
    static constexpr const char* startHint[] = {"Left/Right: course", "L: courses  H: keys"};
};

}  // namespace pelk

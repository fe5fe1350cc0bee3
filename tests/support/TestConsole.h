#pragma once
// What the parts under test say goes to standard output, as in the game. The sink keeps
// nothing of its own, so one serves every test of the program.
#include "platform/ConsoleLog.h"

namespace pelk {

inline platform::Log& testConsole() {
    static platform::ConsoleLog console;
    return console;
}

}  // namespace pelk

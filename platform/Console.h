#pragma once

namespace pelk::platform {

// Lets the player read a fatal message before the console closes: waits for
// Enter, but only when standard input is a terminal, so CI or a launcher never hangs.
void consolePause();

// Flushes standard output, pauses (when asked) and ends the process with status.
[[noreturn]] void fatalExit(int status, bool pause = true);

}  // namespace pelk::platform

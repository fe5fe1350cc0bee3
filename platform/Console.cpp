#include "platform/Console.h"

#include "platform/LeakCheck.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace pelk::platform {

void consolePause() {
    std::cout.flush();
    if (!isatty(STDIN_FILENO)) return;
    std::cout << "Press Enter to continue . . ." << std::endl;
    int c;
    do {
        c = std::getchar();
    } while (c != '\n' && c != EOF);
}

void fatalExit(int status, bool pause) {
    std::cout.flush();
    if (pause) consolePause();
    // What the game built stays with the process; it is still reachable here.
    checkLeaksNow();
    std::exit(status);
}

}  // namespace pelk::platform

#include "platform/Console.h"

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
    std::exit(status);
}

}  // namespace pelk::platform

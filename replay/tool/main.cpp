// zorvel-replay --verify TRACK REPLAY: races a replay file on a course without a window
// (see replay/ReplayCommand.h).
#include "replay/ReplayCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = pelk::replay::ReplayCommand::run(args, std::cout, std::cerr);
    std::cout << std::flush;
    return status;
}

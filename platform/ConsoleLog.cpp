#include "platform/ConsoleLog.h"

#include <iostream>

namespace pelk::platform {

void ConsoleLog::say(const std::string& line) {
    const std::lock_guard<std::mutex> guard(lock);
    std::cout << line << "\n" << std::flush;
}

}  // namespace pelk::platform

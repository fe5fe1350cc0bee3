#include "platform/ConsoleLog.h"

#include <iostream>
#include <mutex>

namespace pelk::platform {

namespace {

// One console, so one lock for every ConsoleLog: the frame loop's own and the game's.
std::mutex& consoleLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

void ConsoleLog::say(const std::string& line) { write(line + "\n"); }

void ConsoleLog::write(const std::string& text) {
    const std::lock_guard<std::mutex> guard(consoleLock());
    std::ostream& out = stream == Stream::Errors ? std::cerr : std::cout;
    out << text << std::flush;
}

}  // namespace pelk::platform

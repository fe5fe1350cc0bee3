#include "platform/CollectingLog.h"

namespace pelk::platform {

void CollectingLog::say(const std::string& line) {
    const std::lock_guard<std::mutex> guard(lock);
    said.push_back(line);
}

std::vector<std::string> CollectingLog::lines() const {
    const std::lock_guard<std::mutex> guard(lock);
    return said;
}

}  // namespace pelk::platform

/*
 * Records each call under one mutex, both as a list entry and in a running transcript, so the two
 * keep the same order across threads.
 */
#include "platform/CollectingLog.h"

namespace pelk::platform {

void CollectingLog::say(const std::string& line) {
    const std::lock_guard<std::mutex> guard(lock);
    said.push_back(line);
    transcript += line;
    // Only the transcript gets the newline; the entry stays as given.
    transcript += '\n';
}

void CollectingLog::write(const std::string& text) {
    const std::lock_guard<std::mutex> guard(lock);
    said.push_back(text);
    transcript += text;
}

std::vector<std::string> CollectingLog::lines() const {
    const std::lock_guard<std::mutex> guard(lock);
    return said;
}

std::string CollectingLog::text() const {
    const std::lock_guard<std::mutex> guard(lock);
    return transcript;
}

}  // namespace pelk::platform

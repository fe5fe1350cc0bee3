#pragma once
#include "platform/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace pelk::platform {

// Keeps what was said, in order, for a test to read.
class CollectingLog final : public Log {
public:
    void say(const std::string& line) override;
    void write(const std::string& text) override;
    // Each say() and write() as it was given.
    std::vector<std::string> lines() const;
    // The bytes a ConsoleLog would have put out for the same calls.
    std::string text() const;

private:
    mutable std::mutex lock;
    std::vector<std::string> said;
    std::string transcript;
};

}  // namespace pelk::platform

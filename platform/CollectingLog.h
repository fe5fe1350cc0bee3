#pragma once
#include "platform/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace pelk::platform {

// Keeps the lines said, in order, for a test to read.
class CollectingLog final : public Log {
public:
    void say(const std::string& line) override;
    std::vector<std::string> lines() const;

private:
    mutable std::mutex lock;
    std::vector<std::string> said;
};

}  // namespace pelk::platform
